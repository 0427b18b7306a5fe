#pragma once
#include <functional>
#include <string>

// Runs `work` in a forked copy of this process and returns the text it gives back. The copy
// shares nothing afterwards, so a round played in it leaves this process's game untouched.
// Fails (false) when the copy cannot be made or ends without an answer.
bool RunInChild(const std::function<std::string()>& work, std::string& answer);
