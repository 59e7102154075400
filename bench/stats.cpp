/*
 * Order statistics over unsorted samples; with no samples each function gives 0.
 */
#include "bench/stats.h"

#include <algorithm>
#include <cmath>

namespace bench {

double quantile(std::vector<double> samples, double q)
{
    if (samples.empty())
        return 0;
    // Five samples at q 0.5: ceil(2.5) is rank 3, index 2. At q 0 the rank is 0 and the smallest
    // is taken.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size())));
    const std::size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

double median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    // Four samples average indexes 1 and 2.
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

double maximum(const std::vector<double> &samples)
{
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}

} // namespace bench
