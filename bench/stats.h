#pragma once
// Order statistics of measured samples.

#include <vector>

namespace bench {

// The q-quantile (0..1) by the nearest rank; 0 for no samples.
double quantile(std::vector<double> samples, double q);
double median(std::vector<double> samples);
double maximum(const std::vector<double> &samples);

} // namespace bench
