#pragma once

// A TCP port of 127.0.0.1 that nothing listens on now (0 when none could be
// had), for a server a test starts of its own.
int freePort();
