#include "report.h"
#include "run.h"

#include <iostream>

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    return korvix::cli::run(argc, argv, std::cin, stdout, stderr, korvix::cli::writeReport);
}
