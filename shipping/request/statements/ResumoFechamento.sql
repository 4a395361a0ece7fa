  GROUP BY v.data_impressa,
           v.data_abate_lote_entrada,
           v.numero_lote,
           v.origem,
           v.data_validade
  ORDER BY v.numero_lote
