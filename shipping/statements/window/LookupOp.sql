 SELECT /*PRG #7852*/ T.ID_TABELA_PCP "Número", T.DESCRICAO "Descrição" FROM ZARNO_PCP.TABELA_PCP T where T.codigo_empresa = {E}
