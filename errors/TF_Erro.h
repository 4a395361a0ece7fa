#pragma once
// The message window: where every error that escapes a window's event handler ends once the host
// has handed over its connection. One instance, `F_Erro`, lives from the library's start-up to
// LibExit, hidden between errors and shown modally once per error.
//
// Translate(Sender, message) decides by the error text:
// - without "CTB_ONLINE" (letter case respected): keeps the text as the technical message, asks
//   the database for the text to show ("select zarno.pkg_erro.mensagem_erro(:1) mensagem from
//   dual"; null shows empty) and shows the window modally;
// - with "CTB_ONLINE": has the database record the accounting inconsistencies, shows them in the
//   inconsistency window when there are any, schedules that window's destruction and has the
//   database clear them again, also when showing failed. The message window is not shown and
//   keeps its previous texts.
// A failure inside Translate itself (a database error of its own statements) leaves it.
//
// The OK button, the context menu's "Fechar" and Enter close the window; "Copiar informações
// técnicas" puts the shown and the technical text on the clipboard (technicalInformation()).

#include <QDialog>
#include <QString>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace zarno {

class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    void Translate(QObject* Sender, const QString& message);

    const QString& sMensagemTecnica() const { return m_sMensagemTecnica; }
    QString shownText() const;
    // The five lines the copy command puts on the clipboard, each ended by CR LF.
    QString technicalInformation() const;

    QPlainTextEdit* Memo1() const { return m_memo1; }
    QPushButton* SpeedButton1() const { return m_speedButton1; }
    QMenu* PopupMenu1() const { return m_popupMenu1; }

public slots:
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

private:
    void buildLayout();
    void buildPopupMenu();
    void showTranslated(const QString& message);
    void processAccountingInconsistencies();

    QLabel* m_image1 = nullptr;
    QLabel* m_image2 = nullptr;
    QPlainTextEdit* m_memo1 = nullptr;
    QPushButton* m_speedButton1 = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    QString m_sMensagemTecnica;
};

// The module-wide reference; null outside the library's start-up..LibExit span.
extern TF_Erro* F_Erro;

} // namespace zarno
