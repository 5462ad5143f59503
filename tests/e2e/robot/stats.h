// Summaries of measured durations.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace quadrelle::robot {

// Takes a copy because it sorts. An even count averages the middle two: 1, 2, 4, 10 gives 3.
inline double median(std::vector<double> values) {
    // NaN keeps an empty set from passing for a measured 0, since ordered comparisons with it are
    // false.
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double maximum(const std::vector<double>& values) {
    // max_element returns end() for an empty vector, which must not be dereferenced.
    return values.empty() ? NAN : *std::max_element(values.begin(), values.end());
}

inline double minimum(const std::vector<double>& values) {
    return values.empty() ? NAN : *std::min_element(values.begin(), values.end());
}

// Errors of each value from the intended one, as magnitudes.
inline std::vector<double> errorsFrom(const std::vector<double>& values, double target) {
    std::vector<double> errors;
    errors.reserve(values.size());
    for (double v : values) errors.push_back(std::abs(v - target));
    return errors;
}

}  // namespace quadrelle::robot
