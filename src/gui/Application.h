#pragma once

#include <QApplication>

// The program's QApplication. Errors of the forms' actions stop at their
// boundary (components/ActionGuard.h) and never reach Qt's event delivery;
// a failed start ends through endFailedStart (gui/ProgramExit.h).
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);
};
