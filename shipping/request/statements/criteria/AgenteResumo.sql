  AND V.codigo_representante = :cod_rep
