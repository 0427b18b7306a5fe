#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

// Runs the game executable as a player's shell would, headless, and collects what it said.
struct GameRun {
    int status = -1;     // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and error together

    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }

    // `prefix` is shell text run before the game in the same shell (limits, traps).
    static GameRun Of(const std::vector<std::string>& args, const std::string& prefix = "") {
        std::string command = prefix + " exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                              "timeout 120 " + Quote(NV_GAME_BINARY);
        for (const auto& a : args) command += " " + Quote(a);
        GameRun run;
        FILE* pipe = ::popen(("sh -c " + Quote(command) + " 2>&1").c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
        const int raw = ::pclose(pipe);
        if (raw != -1 && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
        return run;
    }
};
