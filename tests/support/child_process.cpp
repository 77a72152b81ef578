/*
 * Runs a program in a forked child whose standard output goes into a pipe, reads the pipe to its
 * end and then reaps the child. The result reports a killing signal, the exit code and the output.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace tarvos {

ChildEnd RunChild(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {false, 0, -1, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // This runs only if execv fails: the child exits with 127, and _exit skips the copied
        // stdio buffers and exit handlers.
        _exit(127);
    }
    // The parent closes its write end, or read would never see end of file.
    close(pipeEnds[1]);
    ChildEnd end;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        end.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // The child is reaped only after the pipe is drained, so a child that writes more than the
    // pipe holds is not left blocked.
    waitpid(child, &status, 0);
    end.killed = WIFSIGNALED(status);
    end.signal = end.killed ? WTERMSIG(status) : 0;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

} // namespace tarvos
