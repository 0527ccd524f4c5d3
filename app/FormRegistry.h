#pragma once

class ProgramWindows;
struct Environment;

// Registers the program's forms (logins, menus, notices, consent) with the
// windows service, each built over the run's environment.
void registerForms(ProgramWindows& windows, Environment& environment);
