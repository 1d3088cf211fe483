/*
 * Keeps the program's arguments and runs its main routine, turning any exception into exit code 1.
 */
#include "voip/process.h"

namespace voip {

process::process(product_info info) : info_(std::move(info)) {}

void process::pre_initialise(int argc, char** argv, char** envp)
{
    (void)envp;
    arguments_.assign(argv, argv + (argc > 0 ? argc : 0));
}

int process::run()
{
    try {
        main_routine();
    } catch (...) {
        return 1;
    }
    return exit_code_;
}

}  // namespace voip
