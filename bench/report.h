// The benchmarks' output: a table of figures against their targets and one
// summary line at the end, the same for every benchmark.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace quadrelle::bench {

inline std::string ms(double value, int decimals = 1) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f ms", decimals, value);
    return text;
}

class Report {
public:
    explicit Report(std::string name) : name_(std::move(name)) {}

    // A figure with a target: `met` says whether it was reached.
    void judge(const std::string& figure, const std::string& measured, const std::string& target,
               bool met) {
        rows_.push_back({figure, measured, target, met ? "met" : "MISSED"});
        ++judged_;
        if (met) ++met_;
    }
    // A figure shown for what it tells, with no target of its own.
    void note(const std::string& figure, const std::string& measured) {
        rows_.push_back({figure, measured, "", ""});
    }

    // Prints the table and the summary line; the exit status of the benchmark.
    int print() const {
        std::size_t width = 6;
        for (const Row& r : rows_) width = std::max(width, r.figure.size());
        std::printf("\n%-*s  %-24s  %-22s  %s\n", static_cast<int>(width), "figure", "measured",
                    "target", "");
        for (const Row& r : rows_) {
            std::printf("%-*s  %-24s  %-22s  %s\n", static_cast<int>(width), r.figure.c_str(),
                        r.measured.c_str(), r.target.c_str(), r.verdict.c_str());
        }
        std::printf("summary: %s: %d of %d targets met\n", name_.c_str(), met_, judged_);
        return 0;
    }

private:
    struct Row {
        std::string figure, measured, target, verdict;
    };
    std::string name_;
    std::vector<Row> rows_;
    int judged_ = 0, met_ = 0;
};

}  // namespace quadrelle::bench
