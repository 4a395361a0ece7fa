#pragma once
// The library's interface to its host: the only three functions libexpedicao.so exports, with C
// linkage. A host calls them in this order:
//   1. load the library (its start-up runs);
//   2. DBSync once before opening any window (again later to hand over a connection anew);
//   3. Ex_F_RExpedicao any number of times;
//   4. LibExit once, after every Shipping Report window was closed; then unload the library.
//
// DBSync(reserved, handle, reserved): `handle` is an open connection of the engine session shared
// with the host (libzarnodb.so). The module attaches to it, reads and deletes the host's "*BDE*"
// rows of zarno.zarno_session, makes them its connection parameters and takes the language from
// "LANGUAGE". The host's connection is never closed by the module.
// Ex_F_RExpedicao(reserved, modal): opens a Shipping Report window; non-zero `modal` shows it
// modally after comparing the server's clock with the local one and returns when it is closed;
// zero shows it modelessly and returns at once (the host's event loop gives it life).
// LibExit(): releases the module's shared objects.
//
// No exception leaves these functions (a C caller could not receive it): a failure is written to
// standard error as "expedicao: <function>: <reason>", shown to the user (the message window
// while the module works on the host's connection, else the default error box with the error's
// text) and the call returns. The reserved arguments are not used.
//
// A host may load and unload the module again and again in one process: after LibExit the next
// call of DBSync or Ex_F_RExpedicao starts the module afresh.

#include "platform/db/EngineSession.h"

extern "C" {

void DBSync(void* reserved1, zarno::db::DbHandle handle, void* reserved3);
void Ex_F_RExpedicao(void* reserved, unsigned char modal);
void LibExit(void);

typedef void (*DBSyncFunction)(void*, zarno::db::DbHandle, void*);
typedef void (*Ex_F_RExpedicaoFunction)(void*, unsigned char);
typedef void (*LibExitFunction)(void);
}
