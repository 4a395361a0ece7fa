-- The module's fixed statements that its code holds (session hand-over, session queries, error
-- texts, accounting inconsistencies), each exactly as the module sends it (lines joined by line
-- breaks). The Shipping Report's statements are the module's own files: shipping/statements/base,
-- shipping/statements/window and shipping/request/statements. A section starts at a line
-- "-- @statement NAME".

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
 