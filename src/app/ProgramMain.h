#pragma once

#include <functional>

class TApplication;

// The program from its welcome window to its end: one running copy, the
// quit signals, the welcome window and the workspace it leads to, then the
// data module released. started, when given, runs on the event loop once
// the welcome window shows. The program's exit code.
int runProgram(TApplication& app, const std::function<void()>& started = {});
