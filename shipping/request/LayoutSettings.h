#pragma once
// What a report run sets on the layouts before they print, decided from the criteria alone:
// the traceability column of both layouts, the load-list notes region of the synthetic layout
// and, for a synthetic run, the order-details region of its header. The layouts apply this value
// as it is; nothing reads the window again for it.

#include <QString>
#include <QStringList>

namespace zarno::shipping {

struct LayoutSettings
{
    // Traceability column (ppLabel95/ppLabel96 titles, ppDBText19/ppDBText20 data fields).
    QString traceabilityTitle = QStringLiteral("Validade");
    QString traceabilityField = QStringLiteral("VALIDADE");

    // Load-list notes region of the synthetic layout (ppRegion2) and its memo
    // (ppMemoObservacaoResumo).
    bool loadListNotesVisible = false;
    QString loadListNotes;

    // Header of the synthetic layout; set only by a synthetic run.
    bool syntheticHeaderSet = false;
    bool orderDetailsVisible = false; // ppRegion1
    double orderDetailsTop = 0;       // inches from the top of the header band
    double headerBandHeight = 1.6979; // ppHeaderBand2, inches
    QStringList orderDetailFields;    // data fields of ppDBText31 .. ppDBText38, in that order
    bool orderNotesVisible = false;   // ppLabel141 and ppDBMemo2
};

} // namespace zarno::shipping
