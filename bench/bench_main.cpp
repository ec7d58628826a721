// Benchmarks run in their own folder, as the program does, so the engine
// finds its data files by bare name; without its keys every position would
// hash alike and the figures would mean nothing.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/position/mrtsrch.h"
#include "platform/core/program_folder.h"

int main(int argc, char** argv) {
  if (!platform::EnterProgramFolder() || load_randfile() != 1) {
    std::fprintf(stderr, "engine_bench: cannot load randfile.dat from the program folder\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
