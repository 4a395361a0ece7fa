 SELECT 1  
 FROM zarno_ven.item_pedido_lote ipl, 
        zarno_ven.item_pedido ip, 
        zarno_ven.pedido p, 
        zarno_ven.romaneio r, 
        zarno_mat.nota_saida n 
  WHERE ipl.sequencial_item_pedido = ip.sequencial_item_pedido 
    AND ip.sequencial_pedido       = p.sequencial_pedido 
    and p.sequencial_pedido        = n.sequencial_pedido 
    AND n.sequencial_romaneio      = r.sequencial_romaneio 
    AND p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, :sequencial_pedido) 
    AND r.sequencial_romaneio      = DECODE(:sequencial_romaneio, 0, r.sequencial_romaneio, :sequencial_romaneio) 
union all 
 SELECT 1 
 FROM zarno_ven.item_pedido_lote ipl, 
        zarno_ven.item_pedido ip, 
        zarno_ven.pedido p, 
        zarno_ven.romaneio r 
  WHERE ipl.sequencial_item_pedido = ip.sequencial_item_pedido 
    AND ip.sequencial_pedido       = p.sequencial_pedido 
    AND p.sequencial_romaneio      = r.sequencial_romaneio 
    AND p.sequencial_pedido        = DECODE(:sequencial_pedido, 0, p.sequencial_pedido, :sequencial_pedido) 
    AND r.sequencial_romaneio      = DECODE(:sequencial_romaneio, 0, r.sequencial_romaneio, :sequencial_romaneio) 