// The console reporter of the benches that time our code beside a peer library: it
// prints as the console does and hands each measured case, with its seconds per
// iteration, to the bench's own bookkeeping of ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

class TPeerReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Aggregates and failed runs carry no time of one iteration.
      if (run.error_occurred || run.iterations == 0 || run.run_type != Run::RT_Iteration)
        continue;
      Measured(run.benchmark_name(), run.real_accumulated_time / static_cast<double>(run.iterations));
      MeasuredCpu(run.benchmark_name(), run.cpu_accumulated_time / static_cast<double>(run.iterations));
    }
  }

protected:
  virtual void Measured(const std::string& Name, double Seconds) = 0;
  // The processor seconds of the measuring thread, which a loaded machine disturbs less
  // than the wall clock (only cases on one thread tell anything by it).
  virtual void MeasuredCpu(const std::string& /*Name*/, double /*Seconds*/) {}
};
