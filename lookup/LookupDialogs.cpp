#include "LookupDialogs.h"

#include "TF_PesquisaGlobal.h"
#include "TF_PesquisaGlobal2.h"
#include "TF_PesquisaGlobal5.h"
#include "TF_PesquisaGlobal5Report.h"

#include <QCoreApplication>
#include <memory>
#include <stdexcept>

namespace zarno::lookup {

namespace {

struct SharedDialogs
{
    std::unique_ptr<TF_PesquisaGlobal> global = std::make_unique<TF_PesquisaGlobal>();
    std::unique_ptr<TF_PesquisaGlobal2> global2 = std::make_unique<TF_PesquisaGlobal2>();
    std::unique_ptr<TF_PesquisaGlobal5> global5 = std::make_unique<TF_PesquisaGlobal5>();
    std::unique_ptr<TF_PesquisaGlobal5Report> global5Report = std::make_unique<TF_PesquisaGlobal5Report>();
};

// Top-level windows have no parent to own them: this holder does, from create to destroy. When
// the process ends with them still held and the application object already gone (a host that
// never released the module), widgets can no longer be destroyed: they are left to the system.
SharedDialogs* volatile leftToTheSystem = nullptr; // still reachable, so leak checkers do not count them

struct DialogsHolder
{
    std::unique_ptr<SharedDialogs> dialogs;
    ~DialogsHolder()
    {
        if (!QCoreApplication::instance())
            leftToTheSystem = dialogs.release();
    }
};

std::unique_ptr<SharedDialogs>& shared()
{
    static DialogsHolder holder;
    return holder.dialogs;
}

SharedDialogs& existing()
{
    if (!shared())
        throw std::logic_error("the lookup dialogs have not been created");
    return *shared();
}

} // namespace

void createLookupDialogs()
{
    if (!shared())
        shared() = std::make_unique<SharedDialogs>();
}

void destroyLookupDialogs()
{
    shared().reset();
}

bool lookupDialogsExist()
{
    return shared() != nullptr;
}

TF_PesquisaGlobal& F_PesquisaGlobal()
{
    return *existing().global;
}

TF_PesquisaGlobal2& F_PesquisaGlobal2()
{
    return *existing().global2;
}

TF_PesquisaGlobal5& F_PesquisaGlobal5()
{
    return *existing().global5;
}

TF_PesquisaGlobal5Report& F_PesquisaGlobal5Report()
{
    return *existing().global5Report;
}

} // namespace zarno::lookup
