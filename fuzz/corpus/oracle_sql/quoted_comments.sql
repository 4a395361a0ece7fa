select /*+ index(p) */ "NUMERO_PEDIDO" "Nº", 'it''s' -- trailing
 from pedido p where observacao like '%:nao_param%' and :a = :A