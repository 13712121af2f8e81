#include "msdossys/LineDiff.h"

#include <algorithm>
#include <cstddef>

namespace msdossys {
namespace {

constexpr std::size_t kContext = 3;
// Above this many cells of the table the changed middle is told as removed
// and added whole: far beyond any MSDOS.SYS, and it bounds time and memory.
constexpr std::size_t kLargestTable = 4'000'000;

struct Step {
    char kind;             // ' ', '-' or '+'
    std::size_t from, to;  // the line's index in `from` (for ' ' and '-') and in
                           // `to` (' ' and '+')
};

using Lines = std::vector<std::string>;

// The longest common subsequence of from[a, b) and to[c, d), as steps.
void Middle(const Lines& from, const Lines& to, std::size_t a, std::size_t b, std::size_t c, std::size_t d,
            std::vector<Step>& steps) {
    const std::size_t n = b - a, m = d - c;
    if ((n + 1) * (m + 1) > kLargestTable) {
        for (std::size_t i = a; i < b; ++i) steps.push_back({'-', i, c});
        for (std::size_t j = c; j < d; ++j) steps.push_back({'+', b, j});
        return;
    }
    // length[i][j]: the common lines of from[a+i..b) and to[c+j..d).
    std::vector<unsigned> length((n + 1) * (m + 1), 0);
    auto at = [m, &length](std::size_t i, std::size_t j) -> unsigned& { return length[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = from[a + i] == to[c + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && from[a + i] == to[c + j]) {
            steps.push_back({' ', a + i++, c + j++});
        } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
            steps.push_back({'-', a + i++, c + j});
        } else {
            steps.push_back({'+', a + i, c + j++});
        }
    }
}

std::vector<Step> Steps(const Lines& from, const Lines& to) {
    std::size_t head = 0;
    while (head < from.size() && head < to.size() && from[head] == to[head]) ++head;
    std::size_t tail = 0;
    while (tail < from.size() - head && tail < to.size() - head &&
           from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    std::vector<Step> steps;
    for (std::size_t i = 0; i < head; ++i) steps.push_back({' ', i, i});
    Middle(from, to, head, from.size() - tail, head, to.size() - tail, steps);
    for (std::size_t k = tail; k > 0; --k) steps.push_back({' ', from.size() - k, to.size() - k});
    return steps;
}

// "a,b" of a hunk header: the first line (one-based; the line before, for
// an empty range) and the count.
std::string Range(std::size_t first, std::size_t count) {
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

}  // namespace

std::string UnifiedDiff(const Lines& from, const Lines& to, std::string_view fromName, std::string_view toName) {
    const std::vector<Step> steps = Steps(from, to);
    std::string out;
    std::size_t k = 0;
    while (k < steps.size()) {
        if (steps[k].kind == ' ') {
            ++k;
            continue;
        }
        // A hunk: from kContext lines before this change to kContext after
        // the last change that follows within 2 * kContext unchanged lines.
        const std::size_t begin = k >= kContext ? k - kContext : 0;
        std::size_t last = k;
        for (std::size_t s = k; s < steps.size();) {
            if (steps[s].kind != ' ') {
                last = s++;
                continue;
            }
            std::size_t run = s;
            while (run < steps.size() && steps[run].kind == ' ') ++run;
            if (run == steps.size() || run - s > 2 * kContext) break;
            s = run;
        }
        const std::size_t end = std::min(steps.size(), last + 1 + kContext);
        std::size_t fromCount = 0, toCount = 0;
        std::string body;
        for (std::size_t s = begin; s < end; ++s) {
            const Step& step = steps[s];
            fromCount += step.kind != '+';
            toCount += step.kind != '-';
            body += step.kind;
            body += step.kind == '+' ? to[step.to] : from[step.from];
            body += '\n';
        }
        if (out.empty()) out = "--- " + std::string(fromName) + "\n+++ " + std::string(toName) + "\n";
        out += "@@ -" + Range(steps[begin].from, fromCount) + " +" + Range(steps[begin].to, toCount) + " @@\n" + body;
        k = end;
    }
    return out;
}

}  // namespace msdossys
