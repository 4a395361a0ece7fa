-- The module's fixed statements other than those of the Shipping Report run, each exactly as the
-- module sends it (lines joined by line breaks); the report's base statements and the blocks the run
-- appends are the module's own files under shipping/statements/base and shipping/request/statements.
-- {E}, {R}, {M}, {P} and {A} stand for numbers the lookup statements write in: company, region or
-- team, load list, order and agent. A section starts at a line "-- @statement NAME".

-- @statement HandOverRead
select * from zarno.zarno_session where name like '*BDE*%' order by n_value
-- @statement HandOverDelete
delete zarno.zarno_session where name like '*BDE*%'
-- @statement SetNlsParameters
BEGIN ZARNO.SET_NLS_PARAMETERS; END;
-- @statement SetEmpresa
BEGIN ZARNO.PKG_ZARNO.SET_EMPRESA(:empresa); END;
-- @statement EmpresaAtual
select ZARNO.PKG_ZARNO.Get_Empresa EMPRESA from dual
-- @statement NomeEmpresa
select RAZAO_SOCIAL NOME from ZARNO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa
-- @statement LogotipoEmpresa
SELECT LOGOTIPO FROM ZARNO_FIS.EMPRESA
 WHERE CODIGO_EMPRESA = ZARNO.PKG_ZARNO.GET_EMPRESA
-- @statement UsuarioAtual
select user "USER" from dual
-- @statement DataHoraServidor
SELECT SYSDATE "Data" FROM DUAL
-- @statement MensagemErro
select zarno.pkg_erro.mensagem_erro(:1) mensagem from dual
-- @statement GravaInconsistencia
BEGIN  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;
-- @statement ZeraInconsistencia
BEGIN  ZARNO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE ZARNO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;
-- @statement Q_Inconsistencia
select i.*,
       substr(i.descricao_erro, 1, 250) descricao
  from zarno_fis.inconsistencia_contabilizacao i
order by i.data,
         i.especie
 
-- @statement Q_Empresa
select * from(
select codigo_empresa,
       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social,
       uf,
       cidade ||' - ' ||uf cidade,
       razao_social nome_empresa
from zarno_fis.empresa
where zarno.permissao_empresa(empresa.codigo_empresa) = 1
)order by razao_social
-- @statement Q_Permissao
SELECT VISUALIZAR_REGIOES
  FROM ZARNO_RH.FUNCIONARIO
 WHERE USERNAME = USER
-- @statement FiltroDigitacaoPedido
 select /*PRG #344*/ p.filtro_digitacao_pedido 
   from zarno_ven.parametros p                 
  where p.codigo_empresa = :codigo_empresa     
-- @statement VerificaItensExpedidos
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
-- @statement ObservacoesRomaneio
SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM ZARNO_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC
-- @statement Q_Linhas
SELECT L.CODIGO_LINHA
     , L.DESCRICAO
     , L.SIGLA
  FROM ZARNO_VEN.LINHA L
ORDER BY L.DESCRICAO
-- @statement LookupRomaneioRegiao
 SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO "Romaneio"
        ,TRUNC(ROM.DATA) "Data"
        ,REG.NOME "Região Venda"
    FROM ZARNO_VEN.ROMANEIO ROM
        ,ZARNO_FIN.REGIAO_VENDA REG
        ,(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU
   WHERE ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA
     AND ROM.SEQUENCIAL_REGIAO_VENDA = DECODE( {R} ,0,ROM.SEQUENCIAL_REGIAO_VENDA,{R})
     AND ROM.CODIGO_EMPRESA = {E}
     AND (((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1
                                                     FROM ZARNO_FIN.REGIAO_USUARIO RU
                                                    WHERE RU.SEQUENCIAL_REGIAO_VENDA = ROM.SEQUENCIAL_REGIAO_VENDA
                                                      AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES = 1))
 ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC
-- @statement LookupRomaneioEquipe
 SELECT /*PRG# 344*/ DISTINCT ROM.SEQUENCIAL_ROMANEIO "Romaneio"
        ,TRUNC(ROM.DATA) "Data"
        ,E.DESCRICAO "Equipe Venda"
    FROM ZARNO_VEN.ROMANEIO ROM
        ,ZARNO_VEN.PEDIDO PED
        ,ZARNO_VEN.EQUIPE_VENDA E
   WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO
     AND PED.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA
     AND PED.ID_EQUIPE_VENDA = DECODE( {R} ,0,PED.ID_EQUIPE_VENDA,{R})
     AND ROM.PLACA_VEICULO IS NOT NULL
     AND ROM.NUMERO_LACRE IS NOT NULL
     AND ROM.CODIGO_EMPRESA = {E}
     AND EXISTS (SELECT 1
                   FROM ZARNO_VEN.EQUIPE_VENDA_USUARIO EU
                  WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA
                    AND EU.USERNAME = USER)
  ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC
-- @statement LookupPedidoRegiao
 SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO "Pedido"
        ,ROM.SEQUENCIAL_ROMANEIO "Romaneio"
        ,REG.NOME "Região Venda"
    FROM ZARNO_VEN.ROMANEIO ROM
        ,ZARNO_VEN.PEDIDO PED
        ,ZARNO_FIN.REGIAO_VENDA REG
        ,(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU
   WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO
     AND PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA
     AND PED.SEQUENCIAL_ROMANEIO = DECODE({M} ,0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.SEQUENCIAL_REGIAO_VENDA = DECODE( {R} ,0,PED.SEQUENCIAL_REGIAO_VENDA,{R})
     AND PED.CODIGO_EMPRESA = {E}
     AND (((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1
                                                     FROM ZARNO_FIN.REGIAO_USUARIO RU
                                                    WHERE RU.SEQUENCIAL_REGIAO_VENDA = PED.SEQUENCIAL_REGIAO_VENDA
                                                      AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES = 1))
     AND EXISTS (SELECT 1
                   FROM ZARNO_VEN.ITEM_PEDIDO_LOTE IPL,
                        ZARNO_VEN.ITEM_PEDIDO IP
                  WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO
                    AND IP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO )
  ORDER BY PED.SEQUENCIAL_PEDIDO DESC
-- @statement LookupPedidoEquipe
 SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO "Pedido"
        ,ROM.SEQUENCIAL_ROMANEIO "Romaneio"
        ,E.DESCRICAO "Equipe Venda"
    FROM ZARNO_VEN.ROMANEIO ROM
        ,ZARNO_VEN.PEDIDO PED
        ,ZARNO_VEN.EQUIPE_VENDA E
   WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO
     AND PED.ID_EQUIPE_VENDA = E.ID_EQUIPE_VENDA
     AND PED.SEQUENCIAL_ROMANEIO = DECODE({M} ,0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.ID_EQUIPE_VENDA = DECODE( {R} ,0,PED.ID_EQUIPE_VENDA,{R})
     AND PED.CODIGO_EMPRESA = {E}
     AND EXISTS (SELECT 1
                   FROM ZARNO_VEN.EQUIPE_VENDA_USUARIO EU
                  WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA
                    AND EU.USERNAME = USER)
     AND EXISTS (SELECT 1
                   FROM ZARNO_VEN.ITEM_PEDIDO_LOTE IPL,
                        ZARNO_VEN.ITEM_PEDIDO IP
                  WHERE IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO
                    AND IP.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO )
  ORDER BY PED.SEQUENCIAL_PEDIDO DESC
-- @statement LookupProdutoRegiao
 SELECT /*PRG# 344*/ DISTINCT PRD.CODIGO_PRODUTO "Produto"
        ,PRD.DESCRICAO "Descrição"
        ,PED.SEQUENCIAL_PEDIDO "Pedido"
    FROM ZARNO_VEN.PEDIDO PED
        ,ZARNO_VEN.ITEM_PEDIDO IPE
        ,ZARNO_VEN.ITEM_PEDIDO_LOTE IPL
        ,ZARNO_VEN.PRODUTO PRD
        ,(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU
   WHERE PED.SEQUENCIAL_PEDIDO = IPE.SEQUENCIAL_PEDIDO
     AND IPE.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
     AND IPL.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO
     AND PED.SEQUENCIAL_ROMANEIO = DECODE( {M},0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.SEQUENCIAL_PEDIDO = DECODE({P},0,PED.SEQUENCIAL_PEDIDO,{P})
     AND PED.CODIGO_EMPRESA = {E}
     AND (((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1
                                                     FROM ZARNO_FIN.REGIAO_USUARIO RU
                                                    WHERE RU.SEQUENCIAL_REGIAO_VENDA = PED.SEQUENCIAL_REGIAO_VENDA
                                                      AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES = 1))
    ORDER BY PED.SEQUENCIAL_PEDIDO, PRD.CODIGO_PRODUTO
-- @statement LookupProdutoEquipe
 SELECT /*PRG# 344*/ DISTINCT PRD.CODIGO_PRODUTO "Produto"
        ,PRD.DESCRICAO "Descrição"
        ,PED.SEQUENCIAL_PEDIDO "Pedido"
    FROM ZARNO_VEN.PEDIDO PED
        ,ZARNO_VEN.ITEM_PEDIDO IPE
        ,ZARNO_VEN.ITEM_PEDIDO_LOTE IPL
        ,ZARNO_VEN.PRODUTO PRD
   WHERE PED.SEQUENCIAL_PEDIDO = IPE.SEQUENCIAL_PEDIDO
     AND IPE.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO
     AND IPL.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO
     AND PED.SEQUENCIAL_ROMANEIO = DECODE( {M},0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.SEQUENCIAL_PEDIDO = DECODE({P},0,PED.SEQUENCIAL_PEDIDO,{P})
     AND PED.CODIGO_EMPRESA = {E}
     AND EXISTS (SELECT 1
                   FROM ZARNO_VEN.EQUIPE_VENDA_USUARIO EU
                  WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA
                    AND EU.USERNAME = USER)
    ORDER BY PED.SEQUENCIAL_PEDIDO, PRD.CODIGO_PRODUTO
-- @statement LookupClienteRegiao
 SELECT /*PRG# 344*/ DISTINCT CLI.CODIGO_CLIENTE "Código"
        ,CLI.RAZAO_SOCIAL "Cliente"
        ,PED.SEQUENCIAL_ROMANEIO "Romaneio"
        ,PED.SEQUENCIAL_PEDIDO "Pedido"
        ,ped.codigo_representante "Agente"
    FROM ZARNO_VEN.PEDIDO PED
        ,ZARNO_FIN.CLIENTE CLI
        ,zarno_fin.representante rep
        ,(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU
   WHERE PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE
     AND ped.codigo_representante = rep.codigo_representante
     AND PED.SEQUENCIAL_REGIAO_VENDA = DECODE({R} ,0,PED.SEQUENCIAL_REGIAO_VENDA, {R})
     AND PED.SEQUENCIAL_ROMANEIO = DECODE({M},0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.SEQUENCIAL_PEDIDO = DECODE({P},0,PED.SEQUENCIAL_PEDIDO,{P})
     AND PED.CODIGO_REPRESENTANTE = DECODE({A},0,PED.CODIGO_REPRESENTANTE,{A})
     AND PED.CODIGO_EMPRESA = {E}
     AND (((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1
                                                     FROM ZARNO_FIN.REGIAO_USUARIO RU
                                                    WHERE RU.SEQUENCIAL_REGIAO_VENDA = PED.SEQUENCIAL_REGIAO_VENDA
                                                      AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES = 1))
  ORDER BY PED.SEQUENCIAL_PEDIDO DESC
-- @statement LookupClienteEquipe
 SELECT /*PRG# 344*/ DISTINCT CLI.CODIGO_CLIENTE "Código"
        ,CLI.RAZAO_SOCIAL "Cliente"
        ,PED.SEQUENCIAL_ROMANEIO "Romaneio"
        ,PED.SEQUENCIAL_PEDIDO "Pedido"
        ,ped.codigo_representante "Agente"
    FROM ZARNO_VEN.PEDIDO PED
        ,ZARNO_FIN.CLIENTE CLI
        ,zarno_fin.representante rep
   WHERE PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE
     AND ped.codigo_representante = rep.codigo_representante
     AND PED.ID_EQUIPE_VENDA = DECODE({R} ,0,PED.ID_EQUIPE_VENDA, {R})
     AND PED.SEQUENCIAL_ROMANEIO = DECODE({M},0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.SEQUENCIAL_PEDIDO = DECODE({P},0,PED.SEQUENCIAL_PEDIDO,{P})
     AND PED.CODIGO_REPRESENTANTE = DECODE({A},0,PED.CODIGO_REPRESENTANTE,{A})
     AND PED.CODIGO_EMPRESA = {E}
     AND EXISTS (SELECT 1
                   FROM ZARNO_VEN.EQUIPE_VENDA_USUARIO EU
                  WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA
                    AND EU.USERNAME = USER)
  ORDER BY PED.SEQUENCIAL_PEDIDO DESC
-- @statement LookupAgenteRegiao
 SELECT /*PRG# 344*/ DISTINCT PED.CODIGO_REPRESENTANTE "Agente"
        ,REP.razao_social "Descrição"
        ,PED.SEQUENCIAL_ROMANEIO "Romaneio"
        ,PED.SEQUENCIAL_PEDIDO "Pedido"
    FROM ZARNO_VEN.PEDIDO PED
        ,ZARNO_FIN.REPRESENTANTE REP
        ,(SELECT VISUALIZAR_REGIOES FROM ZARNO_RH.FUNCIONARIO WHERE USERNAME = USER) FU
   WHERE PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE
     AND PED.SEQUENCIAL_REGIAO_VENDA = DECODE( {R} ,0,PED.SEQUENCIAL_REGIAO_VENDA,{R})
     AND PED.SEQUENCIAL_ROMANEIO = DECODE( {M},0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.SEQUENCIAL_PEDIDO = DECODE ({P},0,PED.SEQUENCIAL_PEDIDO,{P})
     AND PED.CODIGO_EMPRESA = {E}
     AND (((FU.VISUALIZAR_REGIOES = 0) AND  EXISTS (SELECT 1
                                                     FROM ZARNO_FIN.REGIAO_USUARIO RU
                                                    WHERE RU.SEQUENCIAL_REGIAO_VENDA = PED.SEQUENCIAL_REGIAO_VENDA
                                                      AND RU.USUARIO = USER)) OR (FU.VISUALIZAR_REGIOES = 1))
  ORDER BY PED.SEQUENCIAL_PEDIDO DESC
-- @statement LookupAgenteEquipe
 SELECT /*PRG# 344*/ DISTINCT PED.CODIGO_REPRESENTANTE "Agente"
        ,REP.razao_social "Descrição"
        ,PED.SEQUENCIAL_ROMANEIO "Romaneio"
        ,PED.SEQUENCIAL_PEDIDO "Pedido"
    FROM ZARNO_VEN.PEDIDO PED
        ,ZARNO_FIN.REPRESENTANTE REP
   WHERE PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE
     AND PED.ID_EQUIPE_VENDA = DECODE({R} ,0,PED.ID_EQUIPE_VENDA,{R})
     AND PED.SEQUENCIAL_ROMANEIO = DECODE( {M},0,PED.SEQUENCIAL_ROMANEIO,{M})
     AND PED.SEQUENCIAL_PEDIDO = DECODE ({P},0,PED.SEQUENCIAL_PEDIDO,{P})
     AND PED.CODIGO_EMPRESA = {E}
     AND EXISTS (SELECT 1
                   FROM ZARNO_VEN.EQUIPE_VENDA_USUARIO EU
                  WHERE EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA
                    AND EU.USERNAME = USER)
  ORDER BY PED.SEQUENCIAL_PEDIDO DESC
-- @statement LookupRegiaoEquipe
 select /*PRG #6134*/ e.id_equipe_venda "Código", e.Descricao "Descricao"    from zarno_ven.equipe_venda e ,         zarno_ven.equipe_venda_usuario eu   where e.id_equipe_venda = eu.id_equipe_venda     and eu.username = user 
-- @statement LookupRegiaoTodas
SELECT /*PRG #6134*/ SEQUENCIAL_REGIAO_VENDA "Código", NOME "Nome"  FROM ZARNO_FIN.REGIAO_VENDA
-- @statement LookupRegiaoUsuario
 select /*PRG #6134*/ rv.sequencial_regiao_venda "Código", nome "Descricao"
   from zarno_fin.regiao_venda rv,
        zarno_fin.regiao_usuario ru
  where rv.sequencial_regiao_venda = ru.sequencial_regiao_venda
    and ru.usuario = user
-- @statement LookupOp
 SELECT /*PRG #7852*/ T.ID_TABELA_PCP "Número", T.DESCRICAO "Descrição" FROM ZARNO_PCP.TABELA_PCP T where T.codigo_empresa = {E}
