/*
 * Forks a child, lets it do the work and streams its text back through a pipe. The parent reads
 * until end of file, then reaps the child, and accepts the text only if the child exited with
 * status 0.
 */
#include "tools/levelcheck/ChildRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

bool RunInChild(const std::function<std::string()>& work, std::string& answer) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);  // the copy must not print what this process has buffered
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string text = work();
        size_t done = 0;
        while (done < text.size()) {
            // write may take only part of the text, so the loop carries on from what was taken.
            ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) _exit(1);
            done += static_cast<size_t>(n);
        }
        std::fflush(nullptr);
        _exit(0);  // no destructors: they belong to the parent's copy of the game
    }
    // The parent must drop its own write end first: read reports end of file only once no process
    // holds that end open.
    close(fds[1]);
    answer.clear();
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !answer.empty();
}
