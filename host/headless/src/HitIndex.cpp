#include "HitIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/Document.h"

namespace host {

using hdi::core::ArtboardPoint;

namespace {

// The finest cells are 2^kMinLevel points on a side: hit tolerances are a few points, so the
// neighbourhood of a point touches few of them, and smaller art shares cells of this size.
constexpr int kMinLevel = 4;
// Columns and rows are 32-bit numbers; a box that would lie beyond them goes to a coarser grid.
// The last column leaves room for the second column a box may reach into.
constexpr double kFirstCell = -2147483648.0;
constexpr double kLastCell = 2147483646.0;

constexpr std::uint64_t kLastKey = std::numeric_limits<std::uint64_t>::max();
// The step from a new first or last sibling to its neighbour. Art mostly goes on top of its
// group, and this many steps fit before the keys must be spread afresh.
constexpr std::uint64_t kEndStep = std::uint64_t{1} << 32;
// A range of 2^b keys may hold (4/3)^b siblings; past that, the keys are spread over a larger
// range (list order maintenance after Bender et al., density threshold 1.5), so a place costs
// O(log n) amortized however the siblings are inserted.
constexpr double kRangeGrowth = 4.0 / 3.0;

constexpr std::int32_t kNotFiled = -1;
constexpr std::int32_t kUnbounded = -2;

std::uint64_t cellKey(double column, double row) {
    return (std::uint64_t{static_cast<std::uint32_t>(static_cast<std::int32_t>(column))} << 32) |
           static_cast<std::uint32_t>(static_cast<std::int32_t>(row));
}

double columnOf(std::uint64_t key) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32)); }
double rowOf(std::uint64_t key) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(key)); }

}  // namespace

// One grid: its filled cells in an open-addressing table (linear probing), each cell the head of
// a list of its paths threaded through their HitPlace.
class HitIndex::Level {
public:
    explicit Level(int exponent) : scale(std::ldexp(1.0, -exponent)), slots_(16), shift_(60) {}

    // Cells per point. A power of two, so a coordinate times the scale is exact, and rounded
    // monotonically where it is not: the filing of a box and a query agree on every cell.
    double scale;

    std::size_t cells() const { return cells_; }
    std::size_t slotCount() const { return slots_.size(); }
    std::uint64_t keyAt(std::size_t i) const { return slots_[i].key; }
    ArtObject* headAt(std::size_t i) const { return slots_[i].head; }

    // The first path of the cell, or null.
    ArtObject* head(std::uint64_t key) const { return slots_[find(key)].head; }

    void add(std::uint64_t key, ArtObject* path) {
        if ((cells_ + 1) * 2 > slots_.size()) grow();
        Slot& slot = slots_[find(key)];
        if (!slot.head) {
            slot.key = key;
            ++cells_;
        } else {
            slot.head->hitPlace_.cellPrev = path;
        }
        path->hitPlace_.cellNext = slot.head;
        path->hitPlace_.cellPrev = nullptr;
        slot.head = path;
    }

    // The cell's first path leaves: next takes its place, or the cell goes when it is empty.
    void replaceHead(std::uint64_t key, ArtObject* next) {
        std::size_t i = find(key);
        if (next) {
            slots_[i].head = next;
            return;
        }
        // Backward-shift deletion: later entries of the probe run move up unless their home
        // lies cyclically between the hole and them.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t j = (i + 1) & mask; slots_[j].head; j = (j + 1) & mask) {
            const std::size_t k = home(slots_[j].key);
            if (i <= j ? (i < k && k <= j) : (i < k || k <= j)) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i].head = nullptr;
        --cells_;
    }

private:
    struct Slot {
        std::uint64_t key = 0;
        ArtObject* head = nullptr;  // null: the slot is free
    };

    std::size_t home(std::uint64_t key) const {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_);
    }
    std::size_t find(std::uint64_t key) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(key);
        while (slots_[i].head && slots_[i].key != key) i = (i + 1) & mask;
        return i;
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        --shift_;
        for (const Slot& s : old) {
            if (s.head) slots_[find(s.key)] = s;
        }
    }

    std::vector<Slot> slots_;
    int shift_;  // 64 less the bits of the slot count
    std::size_t cells_ = 0;
};

HitIndex::HitIndex() = default;
HitIndex::~HitIndex() = default;

// --- Paint order among siblings

void HitIndex::linked(ArtObject* node) {
    const ArtObject* above = node->prev;
    const ArtObject* below = node->next;
    std::uint64_t& key = node->hitPlace_.siblingKey;
    if (!above && !below) {
        key = std::uint64_t{1} << 63;
        return;
    }
    if (!above) {
        const std::uint64_t k = below->hitPlace_.siblingKey;
        if (k > 0) {
            key = k > kEndStep ? k - kEndStep : k / 2;
            return;
        }
    } else if (!below) {
        const std::uint64_t k = above->hitPlace_.siblingKey;
        if (k < kLastKey) {
            key = kLastKey - k > kEndStep ? k + kEndStep : k + (kLastKey - k + 1) / 2;
            return;
        }
    } else {
        const std::uint64_t a = above->hitPlace_.siblingKey, b = below->hitPlace_.siblingKey;
        if (b - a >= 2) {
            key = a + (b - a) / 2;
            return;
        }
    }
    respread(node);
}

// No key is free between the node's neighbours: spreads the keys of the smallest aligned key
// range around them that is sparse enough, the node included, evenly over that range.
void HitIndex::respread(ArtObject* node) {
    ArtObject* above = node->prev;
    ArtObject* below = node->next;
    const std::uint64_t anchor = (above ? above : below)->hitPlace_.siblingKey;
    ArtObject* first = node;
    ArtObject* last = node;
    std::uint64_t count = 1;
    double capacity = 1.0;
    for (int bits = 1; bits <= 64; ++bits) {
        capacity *= kRangeGrowth;
        const std::uint64_t span = bits == 64 ? kLastKey : (std::uint64_t{1} << bits) - 1;
        const std::uint64_t lo = anchor & ~span, hi = lo + span;
        for (; above && above->hitPlace_.siblingKey >= lo; above = above->prev) first = above, ++count;
        for (; below && below->hitPlace_.siblingKey <= hi; below = below->next) last = below, ++count;
        if (static_cast<double>(count) > capacity && bits < 64) continue;
        const std::uint64_t gap = bits == 64 ? kLastKey / count : (span + 1) / count;
        std::uint64_t key = lo + gap / 2;
        for (ArtObject* n = first;; n = n->next, key += gap) {
            n->hitPlace_.siblingKey = key;
            if (n == last) break;
        }
        return;
    }
}

// --- Filing paths by their boxes

void HitIndex::touched(ArtObject* path) {
    HitPlace& place = path->hitPlace_;
    // A removed path that is not filed needs nothing.
    if (place.pending || (!path->alive && place.level == kNotFiled)) return;
    place.pending = true;
    pending_.push_back(path);
}

void HitIndex::flush() {
    for (ArtObject* path : pending_) {
        path->hitPlace_.pending = false;
        // A path without anchors is never hit.
        if (path->alive && path->anchorCount() != 0) {
            file(path);
        } else {
            unfile(path);
        }
    }
    pending_.clear();
}

// Files the path on the finest grid where its box spans at most two cells each way, under the
// cell of the box's top left corner; a box that is not finite goes with the paths looked at for
// every point.
void HitIndex::file(ArtObject* path) {
    HitPlace& place = path->hitPlace_;
    const Box& b = path->bounds();
    const double width = b.right - b.left, height = b.bottom - b.top;
    if (!std::isfinite(width) || !std::isfinite(height)) {
        if (place.level == kUnbounded) return;
        unfile(path);
        if (unbounded_) unbounded_->hitPlace_.cellPrev = path;
        place.cellNext = unbounded_;
        place.cellPrev = nullptr;
        place.level = kUnbounded;
        unbounded_ = path;
        return;
    }
    const double extent = std::max(width, height);
    int exponent = extent > 0.0 ? std::max(kMinLevel, std::ilogb(extent)) : kMinLevel;
    double column = 0.0, row = 0.0;
    for (;; ++exponent) {
        const double scale = std::ldexp(1.0, -exponent);
        column = std::floor(b.left * scale);
        row = std::floor(b.top * scale);
        if (column >= kFirstCell && column <= kLastCell && row >= kFirstCell && row <= kLastCell &&
            std::floor(b.right * scale) - column <= 1.0 && std::floor(b.bottom * scale) - row <= 1.0)
            break;
    }
    const std::int32_t level = exponent - kMinLevel;
    const std::uint64_t key = cellKey(column, row);
    if (place.level == level && place.cell == key) return;
    unfile(path);
    while (levels_.size() <= static_cast<std::size_t>(level))
        levels_.emplace_back(kMinLevel + static_cast<int>(levels_.size()));
    levels_[static_cast<std::size_t>(level)].add(key, path);
    place.level = level;
    place.cell = key;
}

void HitIndex::unfile(ArtObject* path) {
    HitPlace& place = path->hitPlace_;
    if (place.level == kNotFiled) return;
    ArtObject* next = place.cellNext;
    ArtObject* prev = place.cellPrev;
    if (next) next->hitPlace_.cellPrev = prev;
    if (prev) {
        prev->hitPlace_.cellNext = next;
    } else if (place.level == kUnbounded) {
        unbounded_ = next;
    } else {
        levels_[static_cast<std::size_t>(place.level)].replaceHead(place.cell, next);
    }
    place.cellNext = place.cellPrev = nullptr;
    place.level = kNotFiled;
}

// --- Queries

const std::vector<const ArtObject*>* HitIndex::near(const Document& doc, const ArtboardPoint& p, double tol,
                                                    const ArtObject* inside) {
    flush();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(tol)) return nullptr;
    found_.clear();
    keys_.clear();
    ordered_.clear();

    // The box of the points within tol of p, grown by far more than the rounding of the walk's
    // own test of a box, so that no path the walk takes is left out; the walk's test then
    // decides.
    const double reach = std::max(tol, 0.0);
    const double slackX = (std::fabs(p.x) + reach) * 1e-9 + 1e-300;
    const double slackY = (std::fabs(p.y) + reach) * 1e-9 + 1e-300;
    const double left = p.x - reach - slackX, right = p.x + reach + slackX;
    const double top = p.y - reach - slackY, bottom = p.y + reach + slackY;

    considerCell(doc, unbounded_, p, tol, inside);
    for (const Level& level : levels_) {
        if (level.cells() == 0) continue;
        // A path filed under cell (c, r) lies within columns c and c + 1, rows r and r + 1.
        const double c0 = std::max(std::floor(left * level.scale) - 1.0, kFirstCell);
        const double c1 = std::min(std::floor(right * level.scale), kLastCell);
        const double r0 = std::max(std::floor(top * level.scale) - 1.0, kFirstCell);
        const double r1 = std::min(std::floor(bottom * level.scale), kLastCell);
        if (c0 > c1 || r0 > r1) continue;
        if ((c1 - c0 + 1.0) * (r1 - r0 + 1.0) > static_cast<double>(level.slotCount())) {
            // A reach wider than the grid's table (a large tolerance): look at each filled cell.
            for (std::size_t i = 0; i < level.slotCount(); ++i) {
                if (!level.headAt(i)) continue;
                const double c = columnOf(level.keyAt(i)), r = rowOf(level.keyAt(i));
                if (c >= c0 && c <= c1 && r >= r0 && r <= r1) considerCell(doc, level.headAt(i), p, tol, inside);
            }
            continue;
        }
        for (double c = c0; c <= c1; ++c) {
            for (double r = r0; r <= r1; ++r) considerCell(doc, level.head(cellKey(c, r)), p, tol, inside);
        }
    }

    // Topmost first: by layer, then by the place among the siblings at each depth.
    std::sort(found_.begin(), found_.end(), [this](const Candidate& a, const Candidate& b) {
        return std::lexicographical_compare(keys_.begin() + a.begin, keys_.begin() + a.end, keys_.begin() + b.begin,
                                            keys_.begin() + b.end);
    });
    for (const Candidate& c : found_) ordered_.push_back(c.path);
    return &ordered_;
}

void HitIndex::considerCell(const Document& doc, const ArtObject* head, const ArtboardPoint& p, double tol,
                            const ArtObject* inside) {
    for (const ArtObject* path = head; path; path = path->hitPlace_.cellNext) consider(doc, path, p, tol, inside);
}

// Takes the path when the walk would hand it to the per-path test, with the keys of its place in
// the paint order: the walk passes over hidden art and all in it, but not over a layer's top
// group (the layer's own visibility counts there).
void HitIndex::consider(const Document& doc, const ArtObject* path, const ArtboardPoint& p, double tol,
                        const ArtObject* inside) {
    if (!path->bounds().intersects(p.x, p.y, tol)) return;
    const auto begin = keys_.size();
    const ArtObject* n = path;
    if (inside) {
        for (; n != inside; n = n->parent) {
            if (!n->parent || n->hidden) {
                keys_.resize(begin);
                return;
            }
            keys_.push_back(n->hitPlace_.siblingKey);
        }
    } else {
        for (; n->parent; n = n->parent) {
            if (n->hidden) {
                keys_.resize(begin);
                return;
            }
            keys_.push_back(n->hitPlace_.siblingKey);
        }
        const auto& layers = doc.layers();
        std::size_t at = 0;
        while (at < layers.size() && layers[at]->group != n) ++at;
        if (at == layers.size() || !layers[at]->visible) {
            keys_.resize(begin);
            return;
        }
        keys_.push_back(at);
    }
    std::reverse(keys_.begin() + static_cast<std::ptrdiff_t>(begin), keys_.end());
    found_.push_back({path, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(keys_.size())});
}

}  // namespace host
