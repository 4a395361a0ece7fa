 select /*PRG #6134*/ rv.sequencial_regiao_venda "Código", nome "Descricao"
   from zarno_fin.regiao_venda rv,
        zarno_fin.regiao_usuario ru
  where rv.sequencial_regiao_venda = ru.sequencial_regiao_venda
    and ru.usuario = user