/*
 * Reads line symbols from a keyword text and draws them along polylines as repeating patterns of
 * strokes and font characters. TLinioveZnacky::Symbol loads the text on first use, lets
 * KeywordReader find the section of a code and keeps the parsed symbol for later calls. Lengths
 * become map lengths during parsing, so a kept symbol holds the values worked out then. Drawing
 * takes the chains in turn: ParallelLine may shift the line sideways, then it is drawn plain or
 * handed to a ChainWalker. The walker carries the unfinished rest of the pattern over each vertex,
 * so segments must reach it in line order.
 */
#include "map/E_linzn.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "framework/E_Class.h"
#include "map/E_Space.h"
#include "platform/text/text.h"

namespace gfx = platform::gfx;
namespace text = platform::text;

// The chains are not among the listed fields; a symbol gets them from TLinioveZnacky::Read.
FP_DEFINE_CLASS(TLiniovaZnacka,
    fw::field<&Self::Kod>("KOD"),
    fw::field<&Self::Nazev>("NAZEV"),
    fw::field<&Self::NahradniZnacka>("NAHRADNIZNACKA"),
    fw::field<&Self::ByTrueColor>("ByTrueColor"))
FP_DEFINE_CLASS(TLinioveZnacky)

// --- the keyword reader --------------------------------------------------------------------------

namespace ferum {

// A file that cannot be opened gives the same empty string as an empty file, and Symbol treats
// both as a library without symbols. Binary mode leaves the bytes untouched for the code page
// decoding that follows.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

// Splits before decoding: the newline byte is looked for in the raw bytes, and each line is then
// decoded on its own. Empty lines are stored too, so that an index into lines_ still matches the
// line number in the file.
KeywordReader::KeywordReader(std::string_view bytes) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        lines_.push_back(text::trim(
            text::fromCodePage(bytes.substr(start, end - start), text::CodePage::Cp1250, text::Unmapped::C1Control)));
        // Steps over the newline. When the last line has none, start ends up past the size and the
        // loop stops.
        start = end + 1;
    }
}

// Yields the next section header or keyword line, passing over empty lines, lines starting with
// ';' and lines without '='. Names come back in upper case, so callers compare them with
// upper-case literals. When the lines run out a default item is returned, on which the reading
// loops rely to stop.
KeywordItem KeywordReader::Next() {
    while (next_ < lines_.size()) {
        const std::string& line = lines_[next_++];
        // next_ has already moved on, so this is the line number counted from 1.
        const int number = static_cast<int>(next_);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            std::size_t close = line.find(']', 1);
            // Without a closing bracket the rest of the line is taken as the name.
            std::string name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            if (name.find('[') != std::string::npos && close != std::string::npos) {
                // One nested bracket pair is kept: "[A[B]C]" names "A[B]C".
                const std::size_t second = line.find(']', close + 1);
                // For "[A[B]C]" the first cut gave "A[B"; the bracket it stopped at is put back
                // and the text up to the second one follows.
                name += "]" + line.substr(close + 1, second == std::string::npos ? std::string::npos : second - close - 1);
            }
            return {KeywordItem::Section, text::asciiUpper(text::trim(name)), {}, number};
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // The limit of 250 counts characters, not bytes: cutting the UTF-8 text directly could
        // split a character in two.
        std::u32string value = text::toUtf32(std::string_view(line).substr(eq + 1));
        if (value.size() > 250) value.resize(250);
        return {KeywordItem::Keyword, text::asciiUpper(text::trim(std::string_view(line).substr(0, eq))),
                text::trim(text::fromUtf32(value)), number};
    }
    return {};
}

// Takes the first run of digits with an optional sign and ignores what stands around it: "abc 12x"
// gives 12. No digits, or a number too large for 32 bits, sets Error and gives 0. Error is not
// cleared on success, so a caller that tests it must reset it first.
std::int32_t KeywordReader::Integer(std::string_view value) {
    std::size_t p = 0;
    while (p < value.size() && !std::isdigit(static_cast<unsigned char>(value[p])) && value[p] != '-' && value[p] != '+')
        ++p;
    std::size_t end = p;
    if (end < value.size() && (value[end] == '-' || value[end] == '+')) ++end;
    while (end < value.size() && std::isdigit(static_cast<unsigned char>(value[end]))) ++end;
    const char* begin = value.data() + p;
    // std::from_chars accepts a minus sign but not a plus sign, so the plus is stepped over here.
    if (begin < value.data() + end && *begin == '+') ++begin;
    std::int32_t result = 0;
    if (std::from_chars(begin, value.data() + end, result).ec != std::errc()) {
        Error = true;
        return 0;
    }
    return result;
}

// Works like Integer but also starts at a decimal point, and std::from_chars itself decides where
// the number ends: "1.5 mm" gives 1.5. The decimal sign is the point whatever the locale. Values
// out of range or not finite set Error and give 0.
double KeywordReader::Real(std::string_view value) {
    std::size_t p = 0;
    while (p < value.size() && !std::isdigit(static_cast<unsigned char>(value[p])) && value[p] != '-' &&
           value[p] != '+' && value[p] != '.')
        ++p;
    const char* begin = value.data() + p;
    if (begin < value.data() + value.size() && *begin == '+') ++begin;
    double result = 0;
    const auto [end, ec] = std::from_chars(begin, value.data() + value.size(), result);
    if (ec != std::errc() || end == begin || !std::isfinite(result)) {
        Error = true;
        return 0;
    }
    return result;
}

// The first character that is one of the known letters or digits decides, in either case, and
// others before it are passed over: "Ano" and "1" give true, "False" and "0" give false. Text with
// none of them sets Error and gives false.
bool KeywordReader::Boolean(std::string_view value) {
    for (char c : value) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case '1':
        case 'A':
        case 'T': return true;
        case '0':
        case 'F':
        case 'N': return false;
        default: break;
        }
    }
    Error = true;
    return false;
}

// Looks for a section of that name whose very next item is KOD with the wanted code. On success
// the reader stands just behind the KOD line, ready for the rest of the section. The section name
// must be passed in upper case, as Next returns it.
bool KeywordReader::SeekSymbol(std::string_view section, int code) {
    KeywordItem item = Next();
    for (;;) {
        if (item.kind == KeywordItem::End) return false;
        if (item.kind == KeywordItem::Section && item.name == section) {
            item = Next();
            // Cleared so that a failed Integer below cannot pass as code 0, and so that an earlier
            // error does not reject a good code.
            Error = false;
            if (item.kind == KeywordItem::Keyword && item.name == "KOD" && Integer(item.value) == code && !Error)
                return true;
            // The item just read is examined again rather than skipped, because it may itself be
            // the header of the next matching section.
            continue;
        }
        item = Next();
    }
}

// Shifts a polyline sideways by r, to the right or left of its direction with y pointing up. Each
// inner vertex becomes a single mitred point, or an arc on the outer side when a tolerance is
// given. Lines with fewer than two points come back unchanged.
std::vector<TWorldPoint> ParallelLine(const std::vector<TWorldPoint>& line, double r, bool right,
                                      double tolerance) {
    const std::size_t n = line.size();
    if (n < 2) return line;
    // The unit normal of each segment on the offset side.
    std::vector<TWorldPoint> normals(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
        const double len = std::hypot(dx, dy);
        // Turning the direction by a quarter gives the normal: a segment along (1, 0) has (0, -1)
        // on the right and (0, 1) on the left. A segment of no length borrows the normal before
        // it, which avoids a division by zero and adds no corner.
        normals[i] = len > 0 ? (right ? TWorldPoint{dy / len, -dx / len} : TWorldPoint{-dy / len, dx / len})
                             : (i > 0 ? normals[i - 1] : TWorldPoint{});
    }
    // Outer corners are rounded by arcs whose chords stray from the arc by at most m % of r.
    const double m = std::clamp(std::isfinite(tolerance) ? tolerance : 0.0, 0.0, 99.0);
    // A chord over the angle s strays from its arc by r * (1 - cos(s / 2)); setting that to m % of
    // r gives this step. With m = 1 it is about 0.283 rad, so a right-angle corner takes 6 chords
    // and 7 points.
    const double maxStep = m > 0 ? 2 * std::acos(1 - m / 100) : 0;
    std::vector<TWorldPoint> out;
    out.reserve(n);
    out.push_back({line[0].x + r * normals[0].x, line[0].y + r * normals[0].y});
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const TWorldPoint a = normals[i - 1], b = normals[i];
        double mx = a.x + b.x, my = a.y + b.y;
        const double ml = std::hypot(mx, my);
        // The cosine of half the turn: the sum of two unit normals points along the bisector
        // between them.
        const double cosHalf = ml > 0 ? (mx * a.x + my * a.y) / ml : 0;
        // The direction of the segment before the vertex is the normal turned back to it.
        const TWorldPoint along = right ? TWorldPoint{-a.y, a.x} : TWorldPoint{a.y, -a.x};
        // The offset side is the outer one when the normal swings forwards, for instance on the
        // right of a line that turns left.
        const bool outer = (b.x - a.x) * along.x + (b.y - a.y) * along.y > 0;
        if (ml < 1e-12 || cosHalf < 1e-6) {
            // The line turns back: the vertex moves square to the segment before it.
            out.push_back({line[i].x + r * a.x, line[i].y + r * a.y});
        } else if (maxStep > 0 && outer) {
            // The signed angle from one normal to the next, so the same rotation below serves left
            // and right turns.
            const double turn = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
            // The small subtraction keeps a rounding error from adding a chord when the turn is an
            // exact multiple of the step. At least one step is kept, since the loop divides by it.
            const int steps =
                std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / maxStep - 1e-9)));
            for (int k = 0; k <= steps; ++k) {
                const double angle = turn * k / steps, c = std::cos(angle), s = std::sin(angle);
                out.push_back(
                    {line[i].x + r * (a.x * c - a.y * s), line[i].y + r * (a.x * s + a.y * c)});
            }
        } else {
            mx /= ml;
            my /= ml;
            // The mitre: going r / cosHalf along the bisector keeps the distance r from both
            // segments. At a right angle cosHalf is 0.707, so the point lies 1.414 * r from the
            // vertex. The near-reversal case above keeps this division from blowing up.
            out.push_back({line[i].x + mx * r / cosHalf, line[i].y + my * r / cosHalf});
        }
    }
    out.push_back({line[n - 1].x + r * normals[n - 2].x, line[n - 1].y + r * normals[n - 2].y});
    return out;
}

}  // namespace ferum

// --- links and chains ----------------------------------------------------------------------------

void TLinZnacka::BuildStrokes() {
    Nodes.clear();
    // The stroke runs to its tip, then the pen is lifted back to the axis at Size, where the next
    // link starts. Size 2 at a quarter turn gives a line to (0, 2) and a move to (2, 0). At angle
    // 0 the tip already is that point.
    Nodes.push_back({true, Size * std::cos(Angle), Size * std::sin(Angle)});
    if (Angle != 0) Nodes.push_back({false, Size, 0});
}

// The length of line that one repeat uses up. DrawChain requires it to be above 0 before walking
// the pattern, because the walker divides by it.
double TRetezovaZnacka::Period() const {
    double sum = 0;
    for (const TLinZnacka& link : Links) sum += link.Size + link.Gap;
    return sum;
}

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// std::fmod keeps the sign of its argument, hence the correction: -90 degrees gives -pi/2 and then
// 3*pi/2, and 450 gives pi/2.
double Radians0To2Pi(double degrees) {
    double r = std::fmod(degrees * std::numbers::pi / 180, kTwoPi);
    if (r < 0) r += kTwoPi;
    return r;
}

// A link or a part of one, on its way along a segment.
struct Piece {
    // Points into the link vector the walker refers to; the piece does not own it.
    const TLinZnacka* link = nullptr;  // null: an empty piece (a gap only)
    double s = 0;
    double g = 0;
    std::vector<TLinZnacka::Node> nodes;  // character parts; stroke parts use s and the link's angle
};

Piece Whole(const TLinZnacka& link) { return {&link, link.Size, link.Gap, link.Nodes}; }
Piece Empty(double gap) { return {nullptr, 0, gap, {}}; }

// Cuts the strokes of a character part at x: the part before and the part after (shifted back by x).
std::pair<Piece, Piece> Split(const Piece& p, double x) {
    // The gap stays with the second part, so nothing is stepped over between the two halves. For a
    // stroke, dividing s is enough, because Draw computes its tip from s and the angle.
    Piece first{p.link, x, 0, {}}, second{p.link, p.s - x, p.g, {}};
    if (!p.link || !p.link->character) return {first, second};
    double px = 0, py = 0;
    bool secondStarted = false;
    // Adds a node to the second part. If that part begins with a drawn line, a pen-up move to the
    // current pen position goes in first; otherwise the line would start at the origin of the
    // part.
    auto toSecond = [&](bool draw, double nx, double ny) {
        if (!secondStarted && draw) second.nodes.push_back({false, px - x, py});
        secondStarted = true;
        second.nodes.push_back({draw, nx - x, ny});
    };
    for (const TLinZnacka::Node& n : p.nodes) {
        if (n.x <= x && px <= x) {
            first.nodes.push_back(n);
        } else if (n.x >= x && px >= x) {
            toSecond(n.draw, n.x, n.y);
        } else {
            // Here the line strictly crosses the cut, since the cases touching it were taken
            // above, so the divisor is not 0. With x = 2, a line from (1, 0) to (3, 4) has t = 0.5
            // and meets the cut at height 2.
            const double t = (x - px) / (n.x - px);
            const double cy = py + t * (n.y - py);
            if (px < x) {
                // In that example the first part draws to (2, 2), and the second moves to (0, 2)
                // and draws to (1, 4).
                first.nodes.push_back({n.draw, x, cy});
                second.nodes.push_back({false, 0, cy});
                secondStarted = true;
                second.nodes.push_back({n.draw, n.x - x, n.y});
            } else {
                // A line coming back over the cut: the second part is drawn up to it, and the
                // first resumes there with the pen lifted.
                toSecond(n.draw, x, cy);
                first.nodes.push_back({false, x, cy});
                first.nodes.push_back({n.draw, n.x, n.y});
            }
        }
        px = n.x;
        py = n.y;
    }
    // Draw takes the last node as the end of the piece, so the first part must finish on the axis
    // at the cut.
    first.nodes.push_back({false, x, 0});
    return {first, second};
}

// Walks a chain along a polyline and draws its links.
class ChainWalker {
public:
    // The link vector is held by reference and must outlive the walker. suffix_[i] is the line
    // length used up from link i to the end of the pattern, and suffix_[0] is the whole period.
    ChainWalker(TDevice& device, const TWorldBox& visible, const std::vector<TLinZnacka>& links, double margin)
        : device_(device), visible_(visible), links_(links), margin_(margin) {
        suffix_.assign(links.size() + 1, 0);
        for (std::size_t i = links.size(); i-- > 0;) suffix_[i] = suffix_[i + 1] + links[i].Size + links[i].Gap;
        advance_ = 0;
        // How far the drawing point really moves in one repeat, which differs from the period when
        // LomBod1 turns a gap backwards. Size 2 with gap 1, then size 3 with gap 1 and LomBod1,
        // uses up 7 but moves 5.
        for (const TLinZnacka& l : links) advance_ += l.Size + ((l.Flags & lz::LomBod1) ? -l.Gap : l.Gap);
    }

    // Looks one segment ahead, so that Segment knows the next direction and whether it is the
    // last. Segments of no length are skipped, because directions are found by dividing by the
    // length. The carried pattern is not reset here, so a new line needs a new walker.
    void Walk(const std::vector<TWorldPoint>& points) {
        std::size_t last = points.size();
        while (last > 1 && points[last - 1].x == points[last - 2].x && points[last - 1].y == points[last - 2].y) --last;
        // Each segment with the direction of the next one that has a length (for bending
        // characters).
        std::size_t i = 0;
        // nextSegment overwrites i and len, which is why the loop copies the end points and the
        // length before it looks ahead.
        double len = 0;
        auto nextSegment = [&](std::size_t from) {
            for (i = from; i + 1 < last; ++i) {
                len = std::hypot(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
                if (len > 0) return true;
            }
            return false;
        };
        for (bool more = nextSegment(0); more;) {
            const TWorldPoint a = points[i], b = points[i + 1];
            const double segment = len;
            more = nextSegment(i + 1);
            nc_ = more ? (points[i + 1].x - points[i].x) / len : 0;
            ns_ = more ? (points[i + 1].y - points[i].y) / len : 0;
            Segment(a, b, segment, !more);
        }
    }

    // Draws the links one after the other from the point in the direction (no length taken up).
    void DrawAt(TWorldPoint p, TWorldPoint dir, std::size_t from, std::size_t to) {
        c_ = dir.x;
        s_ = dir.y;
        // Drawing is switched on here because it is otherwise decided per segment by Segment,
        // which this path does not go through.
        draw_ = true;
        for (std::size_t i = from; i < to; ++i) {
            p = Draw(Whole(links_[i]), p);
            p = Step(links_[i], p, links_[i].Gap);
        }
    }

private:
    TWorldPoint Rot(double x, double y) const { return {x * c_ - y * s_, x * s_ + y * c_}; }

    // Moves over a gap along the current direction, backwards for a link with LomBod1. A null
    // link, as in an empty piece, moves forwards.
    TWorldPoint Step(const TLinZnacka* link, TWorldPoint p, double g) const {
        const double sign = link && (link->Flags & lz::LomBod1) ? -1 : 1;
        return {p.x + sign * g * c_, p.y + sign * g * s_};
    }
    TWorldPoint Step(const TLinZnacka& link, TWorldPoint p, double g) const { return Step(&link, p, g); }

    // Draws a piece starting at p and returns the point where its gap starts. With draw_ off the
    // same point is returned without touching the device, so the pattern keeps its place on
    // segments out of view.
    TWorldPoint Draw(const Piece& piece, TWorldPoint p) {
        const TLinZnacka* link = piece.link;
        if (!link || piece.s < 0.001) return p;
        if (!link->character) {
            const TWorldPoint tip = Rot(piece.s * std::cos(link->Angle), piece.s * std::sin(link->Angle));
            const TWorldPoint end{p.x + tip.x, p.y + tip.y};
            if (draw_) {
                device_.MoveTo(p.x, p.y);
                device_.LineTo(end.x, end.y);
            }
            if (link->Angle == 0) return end;
            // A slanted stroke leaves the axis, but the pattern goes on along it, so the returned
            // point lies s further along the segment and not at the tip.
            const TWorldPoint along = Rot(piece.s, 0);
            return {p.x + along.x, p.y + along.y};
        }
        if (piece.nodes.empty()) return p;
        const TWorldPoint lastLocal = Rot(piece.nodes.back().x, piece.nodes.back().y);
        const TWorldPoint end{p.x + lastLocal.x, p.y + lastLocal.y};
        if (!draw_) return end;
        // A character too small to make out is replaced by one straight line from its start to its
        // end.
        if (link->tooSmall) {
            device_.MoveTo(p.x, p.y);
            device_.LineTo(end.x, end.y);
            return end;
        }
        device_.MoveTo(p.x, p.y);
        for (const TLinZnacka::Node& n : piece.nodes) {
            const TWorldPoint q = Rot(n.x, n.y);
            if (n.draw)
                device_.LineTo(p.x + q.x, p.y + q.y);
            else
                device_.MoveTo(p.x + q.x, p.y + q.y);
        }
        return end;
    }

    // The part of the segment, as distances from its start, that can show on the page.
    std::pair<double, double> VisibleSpan(TWorldPoint a, TWorldPoint b, double len) const {
        // The box is widened because symbols reach out sideways and a line just outside it can
        // still show some of them.
        const double minX = visible_.MinX - margin_, maxX = visible_.MaxX + margin_;
        const double minY = visible_.MinY - margin_, maxY = visible_.MaxY + margin_;
        double t0 = 0, t1 = 1;
        const double d[2] = {b.x - a.x, b.y - a.y};
        const double lo[2] = {minX - a.x, minY - a.y}, hi[2] = {maxX - a.x, maxY - a.y};
        for (int k = 0; k < 2; ++k) {
            if (d[k] == 0) {
                // The segment runs parallel to this pair of borders and outside them. A start
                // greater than the end marks an empty span, which Segment tests for.
                if (lo[k] > 0 || hi[k] < 0) return {1, 0};
                continue;
            }
            double u0 = lo[k] / d[k], u1 = hi[k] / d[k];
            if (u0 > u1) std::swap(u0, u1);
            // Narrows the span to what lies inside both pairs of borders. From (0, 0) to (10, 0)
            // with a widened box from 1 to 7 in x and around 0 in y, the result is 1 to 7.
            t0 = std::max(t0, u0);
            t1 = std::min(t1, u1);
        }
        return {t0 * len, t1 * len};
    }

    // Places the pattern on one segment in three stages: the rest carried over from before, the
    // whole periods, and the beginning of one more, which WalkFrom handles. remainder_ is the
    // length that the carried rest still needs, 0 when nothing is pending.
    void Segment(TWorldPoint a, TWorldPoint b, double len, bool lastSegment) {
        c_ = (b.x - a.x) / len;
        s_ = (b.y - a.y) / len;
        last_ = lastSegment;
        const auto [v0, v1] = VisibleSpan(a, b, len);
        const bool visible = v0 <= v1;
        draw_ = visible;
        TWorldPoint p = a;
        const double period = suffix_[0];
        if (len >= remainder_) {
            if (pending_) {
                p = DrawSequence(*pending_, next_, p);
                pending_.reset();
            }
            const double rest = len - remainder_;
            // With length 25, remainder 3 and period 7, 22 is left: three whole periods and 1 for
            // WalkFrom.
            const double k = std::max(0.0, std::floor(rest / period));
            double done = remainder_;  // distance of p from the segment's start along the pattern
            if (k > 0) {
                // Whole periods: only those that can show are drawn; the rest is passed arithmetically.
                double jFirst = k, jLast = -1;
                if (visible && advance_ > 0) {
                    // One more period is taken on either side of the visible span, so that
                    // rounding or a link reaching back does not leave a hole at the border. With
                    // advance 5, done 0 and a span of 100 to 120, the first period is 19 and the
                    // last 25, unless k ends sooner.
                    jFirst = std::max(0.0, std::floor((v0 - done) / advance_) - 1);
                    jLast = std::min(k - 1, std::ceil((v1 - done) / advance_) + 1);
                }
                if (jFirst <= jLast) {
                    p = {p.x + jFirst * advance_ * c_, p.y + jFirst * advance_ * s_};
                    for (double j = jFirst; j <= jLast; ++j) p = DrawSequence(std::nullopt, 0, p);
                    // Passes the periods behind the last one drawn, so p has moved k advances in
                    // total, just as in the branch where none is drawn.
                    p = {p.x + (k - 1 - jLast) * advance_ * c_, p.y + (k - 1 - jLast) * advance_ * s_};
                } else {
                    p = {p.x + k * advance_ * c_, p.y + k * advance_ * s_};
                }
            }
            WalkFrom(std::nullopt, 0, p, rest - k * period);
        } else {
            // The segment is too short for the carried rest, so that rest is walked again and may
            // be cut once more at the next vertex.
            std::optional<Piece> head = std::move(pending_);
            // A moved-from optional still counts as holding a value, so it must be emptied by hand
            // before WalkFrom decides what is pending.
            pending_.reset();
            WalkFrom(head, next_, p, len);
        }
    }

    // Draws a head piece (when any) and the links from `from` on, each followed by its gap.
    TWorldPoint DrawSequence(const std::optional<Piece>& head, std::size_t from, TWorldPoint p) {
        if (head) {
            p = Draw(*head, p);
            p = Step(head->link, p, head->g);
        }
        for (std::size_t i = from; i < links_.size(); ++i) {
            p = Draw(Whole(links_[i]), p);
            p = Step(links_[i], p, links_[i].Gap);
        }
        return p;
    }

    // The walk of the pattern over the length f left of the segment; sets the pending link and the remainder.
    void WalkFrom(std::optional<Piece> head, std::size_t from, TWorldPoint p, double f) {
        std::size_t i = from;
        bool useHead = head.has_value();
        while (useHead || i < links_.size()) {
            const Piece piece = useHead ? *head : Whole(links_[i]);
            // A head piece comes before link `from`, so i still names the next link; a whole link
            // is followed by i + 1.
            const std::size_t after = useHead ? i : i + 1;
            if (f < piece.s) {
                MeetsVertex(piece, after, p, f);
                return;
            }
            p = Draw(piece, p);
            f -= piece.s;
            if (f < piece.g) {
                // The vertex falls into the gap, and its rest becomes an empty piece. One link of
                // size 2 and gap 3 with 4 left is drawn, uses 2 of its gap and carries 1.
                pending_ = Empty(piece.g - f);
                next_ = after;
                remainder_ = piece.g - f + suffix_[after];
                return;
            }
            p = Step(piece.link, p, piece.g);
            f -= piece.g;
            if (useHead)
                useHead = false;
            else
                ++i;
        }
        remainder_ = 0;
    }

    // Decides what becomes of a link that does not fit before the vertex, where f is the length
    // still left and less than the link's size. It is broken in two, drawn whole past the vertex,
    // or held back for the next segment.
    void MeetsVertex(const Piece& piece, std::size_t after, TWorldPoint p, double f) {
        const std::uint16_t flags = piece.link ? piece.link->Flags : 0;
        next_ = after;
        if (flags & lz::LamatZnacku) {
            auto [first, second] = Split(piece, f);
            // Must come before Draw, because it reshapes both halves: the first is drawn at once
            // and the second is kept for the next segment. After the last segment there is no
            // direction to bend to.
            if ((flags & lz::Ohybat) && !last_) Bend(first, second);
            if (!last_ || (flags & lz::KreslitZbytek)) Draw(first, p);
            remainder_ = second.s + second.g + suffix_[after];
            pending_ = std::move(second);
        } else if (flags & lz::KreslitPosledni) {
            Draw(piece, p);
            // The part sticking out past the vertex is charged to the next segment as blank. Size
            // 5 and gap 1 with 2 left carry 3 + 1 = 4.
            pending_ = Empty(piece.s - f + piece.g);
            remainder_ = piece.s - f + piece.g + suffix_[after];
        } else {
            // Nothing is drawn on the last f of this segment; the whole link starts again right at
            // the vertex.
            pending_ = piece;
            remainder_ = piece.s + piece.g + suffix_[after];
        }
    }

    // Shears the two parts of a character broken at the vertex so that both meet the bisector of
    // the corner: the character bends around the vertex instead of being cut square.
    void Bend(Piece& first, Piece& second) const {
        if (first.nodes.empty() && second.nodes.empty()) return;
        // Half the turn to the left (negative to the right) between this segment and the next.
        const double half = std::atan2(c_ * ns_ - s_ * nc_, c_ * nc_ + s_ * ns_) / 2;
        if (std::cos(half) < 1e-6) return;  // the line turns back: no bisector to bend to
        const double t = std::tan(half);
        // The shift is full at the cut and fades to nothing at the far end of each half. For a
        // left turn of 90 degrees t is 1: a node at height 1 on the cut moves back by 1 in the
        // first half and forward by 1 in the second, and both land on the same point. Nodes on the
        // axis stay put, so the end points used by Draw are kept.
        if (first.s > 0)
            for (TLinZnacka::Node& n : first.nodes) n.x -= t * n.y * std::fabs(n.x) / first.s;
        if (second.s > 0)
            for (TLinZnacka::Node& n : second.nodes)
                n.x += t * n.y * (second.s - std::fabs(n.x)) / second.s;
    }

    TDevice& device_;
    TWorldBox visible_;
    const std::vector<TLinZnacka>& links_;
    double margin_;
    std::vector<double> suffix_;
    double advance_ = 0;
    double remainder_ = 0;
    std::optional<Piece> pending_;
    std::size_t next_ = 0;
    double c_ = 1, s_ = 0;
    double nc_ = 0, ns_ = 0;  // direction of the next segment (0, 0 after the last)
    bool draw_ = true;
    bool last_ = false;
};

// Rounds a map length to device pixels. Without a device, a projection or a positive pixel height
// it gives 0, which makes links count as too small in DrawChain. The upper limit keeps the cast
// within 32 bits.
std::int32_t PixelLength(TDevice* device, double length) {
    TPageProjection* projection = device ? device->Projection() : nullptr;
    if (!projection) return 0;
    const double pixels = projection->PixelHeight() > 0 ? length / projection->PixelHeight() : 0;
    return static_cast<std::int32_t>(std::clamp(std::round(pixels), 0.0, 536870911.0));
}

}  // namespace

// --- the library ---------------------------------------------------------------------------------

TLinioveZnacky::TLinioveZnacky(std::filesystem::path path, TDevice* device, const TWorldBox& visible)
    : path_(std::move(path)), device_(device), visible_(visible) {}

TLinioveZnacky::~TLinioveZnacky() = default;

double TLinioveZnacky::M(double mm) const { return ferum::MapMillimetres(device_.get(), mm); }

// Returns a symbol owned by this object, or null when the code is not found or its section has no
// usable chain. The symbols sit behind unique pointers, so adding more does not move those already
// handed out.
TLiniovaZnacka* TLinioveZnacky::Symbol(int code) {
    for (const auto& symbol : symbols_)
        if (symbol->Kod == code) return symbol.get();
    // The text is kept even when it is empty, so a missing file is not opened again on later
    // calls. A code that is not found is not remembered and is looked up in the text again.
    if (!text_) text_ = ferum::ReadWholeFile(path_);
    if (text_->empty()) return nullptr;
    std::unique_ptr<TLiniovaZnacka> read = Read(*text_, code);
    if (!read) return nullptr;
    symbols_.push_back(std::move(read));
    return symbols_.back().get();
}

// Turns a font character into nodes in map lengths, scaled so that its width becomes Size and
// rotated by Angle. A false result makes readChain drop the link.
bool TLinioveZnacky::LoadCharacter(TLinZnacka& link) {
    if (!font_) font_ = std::make_unique<TBGISymbol>(device_.get());
    if (!font_->LoadPath(ferum::SymbolFile(link.FontFile))) return false;
    const ferum::FontBlock* block = font_->Block();
    const int w = block->Width(link.Code);
    // A character 20 units wide with Size 5 gets the factor 0.25; one without a width stays
    // unscaled instead of dividing by 0.
    const double k = w != 0 ? link.Size / w : 1;
    const double c = std::cos(link.Angle), s = std::sin(link.Angle);
    link.Nodes.clear();
    block->Walk(link.Code, [&](int x, int y, bool draw) {
        const double lx = x * k, ly = y * k;
        link.Nodes.push_back({draw, lx * c - ly * s, lx * s + ly * c});
    });
    // The last node is forced onto the axis at Size, since Draw and Split take it as the point
    // where the link ends. A character without lines becomes a blank of that length.
    if (link.Nodes.empty())
        link.Nodes.push_back({false, link.Size, 0});
    else
        link.Nodes.back() = {link.Nodes.back().draw, link.Size, 0};
    return true;
}

// Parses the symbol section of the code with its nested sections: RETEZ for a chain, and in it
// CLANEK for strokes and PETRKLIC for characters. The nested readers share one reader and one
// current item, and each goes on until its own END or the end of the text.
std::unique_ptr<TLiniovaZnacka> TLinioveZnacky::Read(std::string_view bytes, int code) {
    ferum::KeywordReader reader(bytes);
    if (!reader.SeekSymbol("LINIOVAZNACKA", code)) return nullptr;
    ferum::KeywordItem item;
    auto symbol = std::make_unique<TLiniovaZnacka>();
    symbol->Kod = code;
    // A size, gap or distance below 0 is an error of its line: the value reads as 0 and the link is dropped.
    auto millimetres = [&](const std::string& value, bool& error) {
        reader.Error = false;
        const double v = reader.Real(value);
        if (v < 0) {
            error = true;
            return 0.0;
        }
        return M(v);
    };
    auto readLink = [&](bool character) {
        TLinZnacka link;
        link.character = character;
        // The starting flags differ between the two kinds of link, and the flag keywords below
        // then set or clear single bits.
        link.Flags = character ? 15 : 75;
        for (item = reader.Next(); item.kind != ferum::KeywordItem::End; item = reader.Next()) {
            if (item.kind == ferum::KeywordItem::Section) {
                if (item.name == "END") break;
                continue;
            }
            const std::string& v = item.value;
            const std::string& k = item.name;
            auto flag = [&](std::uint16_t bit) {
                if (reader.Boolean(v))
                    link.Flags |= bit;
                else
                    link.Flags &= static_cast<std::uint16_t>(~bit);
            };
            if (k == "VELIKOST") link.Size = millimetres(v, link.error);
            else if (k == "UHEL") link.Angle = Radians0To2Pi(reader.Real(v));
            else if (k == "VZDALENOST") link.Gap = millimetres(v, link.error);
            else if (k == "SILA") link.Sila = reader.Real(v);
            else if (k == "SOUBOR" && character) link.FontFile = v;
            else if (k == "KOD" && character) {
                const std::int32_t c = reader.Integer(v);
                // Codes outside 1 to 255 become 0, which makes readChain drop the character.
                link.Code = c >= 1 && c <= 255 ? c : 0;
            } else if (k == "NATACET") flag(lz::Natacet);
            else if (k == "LAMATZNACKU") flag(lz::LamatZnacku);
            else if (k == "LAMATMEZERU") flag(lz::LamatMezeru);
            else if (k == "CENTROVAT") flag(lz::Centrovat);
            else if (k == "KRESLITPOSLEDNI") flag(lz::KreslitPosledni);
            else if (k == "KRESLITZBYTEK") flag(lz::KreslitZbytek);
            else if (k == "PRVNIBOD") flag(lz::PrvniBod);
            else if (k == "POSLEDNIBOD") flag(lz::PosledniBod);
            else if (k == "LOMBOD") flag(lz::LomBod);
            else if (k == "LOMBOD0") flag(lz::LomBod0);
            else if (k == "LOMBOD1") flag(lz::LomBod1);
        }
        return link;
    };
    auto readChain = [&]() {
        TRetezovaZnacka chain;
        bool error = false;
        for (item = reader.Next(); item.kind != ferum::KeywordItem::End; item = reader.Next()) {
            const std::string& v = item.value;
            const std::string& k = item.name;
            if (item.kind == ferum::KeywordItem::Section) {
                if (k == "END") break;
                if (k == "CLANEK") {
                    TLinZnacka link = readLink(false);
                    // A stroke link of size 0 with a gap is kept as blank space. With both at 0 it
                    // would add nothing to the period.
                    if (!link.error && (link.Size != 0 || link.Gap != 0)) {
                        link.BuildStrokes();
                        chain.Links.push_back(std::move(link));
                    }
                } else if (k == "PETRKLIC") {
                    TLinZnacka link = readLink(true);
                    // The font is loaded last, because it needs the final size, angle and code,
                    // whatever order the keywords came in.
                    if (!link.error && link.Code != 0 && link.Size > 0 && LoadCharacter(link))
                        chain.Links.push_back(std::move(link));
                }
                continue;
            }
            if (k == "ZAKLADNIZNACKA") chain.ZakladniZnacka = reader.Integer(v);
            else if (k == "VZDALENOST") chain.Vzdalenost = millimetres(v, error);
            else if (k == "STRANA") {
                chain.Strana = false;
                // The first L, P or R in the value decides, and L alone means the left side:
                // "Vlevo" gives true, "Vpravo" gives false.
                for (char c : v) {
                    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    if (u == 'L' || u == 'P' || u == 'R') {
                        chain.Strana = u == 'L';
                        break;
                    }
                }
            } else if (k == "BARVA") chain.Color = reader.Integer(v);
            else if (k == "SILA") chain.Sila = reader.Real(v);
            else if (k == "KRESLITPRVNI") chain.Flags = reader.Boolean(v) ? chain.Flags | lz::KreslitPrvni : chain.Flags & ~lz::KreslitPrvni;
            else if (k == "HARMONIKA") chain.Flags = reader.Boolean(v) ? chain.Flags | lz::Harmonika : chain.Flags & ~lz::Harmonika;
        }
        return chain;
    };
    for (item = reader.Next(); item.kind != ferum::KeywordItem::End; item = reader.Next()) {
        if (item.kind == ferum::KeywordItem::Section) {
            if (item.name == "END") break;
            if (item.name == "RETEZ") {
                TRetezovaZnacka chain = readChain();
                // Inserting at the front reverses the file order, so the chain written first is
                // drawn last and lies on top. A chain without links is kept if it names a base
                // symbol, and is then drawn as a plain line.
                if (!chain.Links.empty() || chain.ZakladniZnacka >= 0)
                    symbol->Chains.insert(symbol->Chains.begin(), std::move(chain));
            }
            continue;
        }
        if (item.name == "NAZEV") {
            std::u32string name = text::toUtf32(item.value);
            if (name.size() > 30) name.resize(30);
            symbol->Nazev = text::fromUtf32(name);
        } else if (item.name == "NAHRADNIZNACKA") {
            symbol->NahradniZnacka = reader.Integer(item.value);
        }
    }
    if (symbol->Chains.empty()) return nullptr;
    return symbol;
}

// Picks a colour for each chain and draws it. If the given colour is that of the page, every chain
// takes it, so the whole symbol is painted in the background colour. Otherwise the chain's own
// colour comes first, then the given one, where -1 stands for colorNumber.
void TLinioveZnacky::Draw(TLiniovaZnacka& symbol, TPolyElement& line, int given, int colorNumber) {
    TDevice* device = device_.get();
    if (!device) return;
    const std::vector<TWorldPoint> points = line.Points();
    const gfx::TColor background = device->Page() ? device->Page()->Color() : gfx::clWhite;
    for (TRetezovaZnacka& chain : symbol.Chains) {
        gfx::TColor color = static_cast<gfx::TColor>(given);
        if (static_cast<gfx::TColor>(given) != background || given < 0) {
            if (chain.Color >= 0)
                color = ferum::GisColor(chain.Color);
            else if (given == -1)
                color = ferum::GisColor(colorNumber);
        }
        DrawChain(chain, points, color);
    }
}

// Draws one chain, either as a plain line or as its pattern. The tooSmall marks are worked out
// again on each call, because they depend on the current projection of the device.
void TLinioveZnacky::DrawChain(TRetezovaZnacka& chain, const std::vector<TWorldPoint>& original,
                               gfx::TColor color) {
    TDevice* device = device_.get();
    if (!device || original.size() < 2) return;
    bool allSmall = true;
    double largest = 0;
    for (TLinZnacka& link : chain.Links) {
        link.tooSmall = PixelLength(device, link.Size) < 3;
        // One link of at least 3 pixels, or one gap of at least 2, is enough to keep the pattern.
        allSmall = allSmall && link.tooSmall && PixelLength(device, link.Gap) < 2;
        largest = std::max({largest, link.Size, link.Gap});
    }
    chain.tooSmall = allSmall;
    // Strana true means left, while ParallelLine asks for right, hence the negation.
    const std::vector<TWorldPoint> points =
        chain.Vzdalenost > 0 ? ferum::ParallelLine(original, chain.Vzdalenost, !chain.Strana) : original;
    if (gfx::Pen* pen = device->Pen()) {
        pen->style = gfx::psSolid;
        pen->mode = gfx::pmCopy;
        pen->color = color;
    }
    // Written as a negated comparison so that a period that is not a number also leads to the
    // plain line.
    const bool plain = chain.Links.empty() || chain.tooSmall || !(chain.Period() > 0);
    if (gfx::Pen* pen = device->Pen()) {
        const bool thin = plain && chain.ZakladniZnacka >= 1 && chain.ZakladniZnacka <= 999;
        pen->width = thin ? 1 : PixelLength(device, M(chain.Sila));
    }
    if (plain) {
        device->MoveTo(points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i) device->LineTo(points[i].x, points[i].y);
        return;
    }
    const bool accordion = (chain.Flags & lz::Harmonika) && chain.Links.size() >= 2;
    if (!accordion) {
        ChainWalker walker(*device, visible_, chain.Links, 2 * largest);
        walker.Walk(points);
        return;
    }
    // The first link once at the start, the second repeated, the rest once at the end.
    const std::vector<TLinZnacka> repeated{chain.Links[1]};
    ChainWalker walker(*device, visible_, repeated, 2 * largest);
    auto direction = [](TWorldPoint a, TWorldPoint b) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        return len > 0 ? TWorldPoint{(b.x - a.x) / len, (b.y - a.y) / len} : TWorldPoint{1, 0};
    };
    ChainWalker ends(*device, visible_, chain.Links, 2 * largest);
    // The first link takes up no length of the line, so the repeated link starts at the same
    // point.
    ends.DrawAt(points[0], direction(points[0], points[1]), 0, 1);
    walker.Walk(points);
    const std::size_t n = points.size();
    // The closing links are set from the last point onwards, in the direction of the last segment.
    // With just two links the range is empty and nothing is added.
    ends.DrawAt(points[n - 1], direction(points[n - 2], points[n - 1]), 2, chain.Links.size());
}

namespace map {
void registerLineSymbols() {
    for (const fw::ClassInfo* cls : {&TLiniovaZnacka::staticClass(), &TLinioveZnacky::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
