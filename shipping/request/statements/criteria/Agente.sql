  AND rep.codigo_representante = :cod_rep
