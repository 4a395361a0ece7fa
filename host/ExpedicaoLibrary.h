#pragma once
// The library's life inside its host: the shared objects created at load, the host's hand-over,
// the Shipping Report window's opening and the release before unloading. Called by the three
// exports; one instance exists from a successful start-up to LibExit.
//
// Start-up (startUp(), run when the library is loaded), in this order:
//   0. the idle subsystems register themselves (SOAP contracts, billing field map);
//   1. the application object (the host's QApplication, or the module's own one when the host has
//      none; no usable display makes the start-up fail with the reason, nothing aborts);
//   2. the shared windows: the lookup dialogs, then F_Erro, all hidden;
//   3. the data module DataModule_Library (Database1 not connected);
//   4. the module's short date format "dd/mm/yyyy".
// A failed start-up leaves no instance; the reason stays available (startUpFailure()).
// The library stays mapped after the host unloads it (it is linked with -z nodelete), so its
// load-time start-up runs once per process: after LibExit, the next export call starts the
// module again (ensureStarted()). LibExit releases the idle subsystems too, so that the next
// start-up registers them afresh and nothing is kept from one load to the next.
//
// dbSync() runs the hand-over's nine steps; nothing is caught and steps already done stay done.
// openShippingReport() creates a window, stores it in F_RExpedicao; modal: compares the clocks
// (serverClockWithinTolerance) and shows it or warns, then destroys it; modeless: shows it and
// keeps it until release.
// release() (LibExit) destroys the lookup dialogs, F_Erro and the data module in creation order,
// clearing each reference first, then the windows it still keeps and the application object it
// owns, and last the idle subsystems. The host's connection stays open.
//
// presentError() shows the user an error that ended an export: through the message window F_Erro
// while Database1 is attached to the host's connection (its text comes from the host database),
// otherwise, or when that translation fails, in the default error box with the error's own text.

#include "platform/db/EngineSession.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace zarno {

namespace ui {
class ModuleApplication;
}
namespace shipping {
class TF_RExpedicao;
}
class TDataModule_Library;
class TF_Erro;

class ExpedicaoLibrary
{
public:
    static ExpedicaoLibrary* instance();
    static void startUp();
    // The running library, started again when LibExit released it; null when the start-up fails
    // (its reason is then written to standard error and kept in startUpFailure()).
    static ExpedicaoLibrary* ensureStarted() noexcept;
    static void release();
    static void presentError(const QString& text) noexcept;
    static const std::optional<QString>& startUpFailure();
    static void recordStartUpFailure(const QString& reason);

    ~ExpedicaoLibrary();

    void dbSync(db::DbHandle handle);
    void openShippingReport(bool modal);

    // Reads the host's "*BDE*" rows through "Data_Base", deletes them and returns the lines
    // "name=value", each followed by CR LF, in n_value order.
    static QString LeParametrosSessao();
    // The language number of a parameter list: "LANGUAGE" as an integer, 1 when absent or not one.
    static int languageOf(const db::ParamList& params);
    // Strict comparison in whole seconds with a tolerance of 3 hours either way.
    static bool serverClockWithinTolerance(double serverDays, double localDays);
    static const QString& clockWarning();

private:
    ExpedicaoLibrary();
    void createSharedObjects();
    void installErrorHandler();
    void showModal(std::unique_ptr<shipping::TF_RExpedicao> window);

    std::unique_ptr<ui::ModuleApplication> m_application;
    std::unique_ptr<TF_Erro> m_fErro;
    std::unique_ptr<TDataModule_Library> m_dataModule;
    // Windows the application object keeps until release: modeless ones, and a modal one whose
    // opening failed.
    std::vector<std::unique_ptr<shipping::TF_RExpedicao>> m_keptWindows;
};

// The module-wide reference to the latest Shipping Report window.
extern shipping::TF_RExpedicao* F_RExpedicao;

} // namespace zarno
