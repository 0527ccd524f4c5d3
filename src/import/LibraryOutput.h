#pragma once

#include <QByteArray>

// What mdbtools prints on standard output and standard error while it reads
// (warnings, hex dumps of pages it could not make sense of) is caught in a
// private file instead of reaching the user's screen. Anything it printed
// means it met something it did not expect in the file.
class LibraryOutput
{
public:
    LibraryOutput();
    ~LibraryOutput();
    LibraryOutput(const LibraryOutput&) = delete;
    LibraryOutput& operator=(const LibraryOutput&) = delete;

    // While an object of this kind lives, both streams go to the private file.
    class Catch
    {
    public:
        explicit Catch(LibraryOutput& output);
        ~Catch();
        Catch(const Catch&) = delete;
        Catch& operator=(const Catch&) = delete;

    private:
        int m_out = -1;
        int m_err = -1;
    };

    // What was printed since the last call (at most its first few hundred
    // bytes), and the file emptied; empty when nothing was printed.
    QByteArray take();

private:
    int m_file = -1;
};
