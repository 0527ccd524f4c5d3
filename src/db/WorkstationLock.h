#pragma once

#include <chrono>

class Connection;

// Serializes, across the workstations of a shop, the work of a start that
// every workstation would otherwise do at the same moment on the shared rows
// (the schema upgrade, numbering a new terminal). The database itself holds
// the lock, so a workstation that dies while holding it never leaves it
// behind:
// - SQLite: an immediate transaction (the file's write lock). Everything done
//   while it is held is committed by release() and rolled back otherwise.
// - PostgreSQL: a session advisory lock; statements commit as they run.
// Waiting for another workstation is bounded: past `maxWait` the constructor
// throws Error with a message for the shop's staff.
class WorkstationLock
{
public:
    WorkstationLock(Connection& connection, std::chrono::milliseconds maxWait);
    ~WorkstationLock();
    WorkstationLock(const WorkstationLock&) = delete;
    WorkstationLock& operator=(const WorkstationLock&) = delete;

    // Commits (SQLite) and lets the next workstation in.
    void release();

private:
    Connection& m_connection;
    bool m_held = false;
};
