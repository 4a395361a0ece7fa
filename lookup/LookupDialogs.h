#pragma once
// The module's shared lookup dialogs: one instance of each, created at load and freed at
// release. Every call of a dialog reuses its instance, so what a dialog does not reset survives
// from one call to the next.
//
// createLookupDialogs() needs the application object; calling it again while the dialogs exist
// does nothing. destroyLookupDialogs() frees them (the host's release calls it while the
// application object still exists); it does nothing when they do not exist. The accessors throw
// std::logic_error between a destroy and the next create.

namespace zarno::lookup {

class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;

void createLookupDialogs();
void destroyLookupDialogs();
bool lookupDialogsExist();

TF_PesquisaGlobal& F_PesquisaGlobal();
TF_PesquisaGlobal2& F_PesquisaGlobal2();
TF_PesquisaGlobal5& F_PesquisaGlobal5();
TF_PesquisaGlobal5Report& F_PesquisaGlobal5Report();

} // namespace zarno::lookup
