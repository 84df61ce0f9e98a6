/*
 * Wraps one hit test against a document. The constructor runs it and keeps the shared result, and
 * the accessors read that result. When no result was kept they answer no hit, a default point and
 * zeros.
 */
#include "hdi/core/HitData.h"

#include "hdi/core/Art.h"
#include "host/Application.h"
#include "host/Document.h"

namespace hdi::core {

HitData::HitData() = default;

HitData::HitData(const Art* art, const ArtboardPoint& point, HitRequest request, double tolerance,
                 bool tolInViewPixels) {
    ArtObject* only = art ? art->aiArtHandle() : nullptr;
    if (art && !only) {
        // A stale or empty handle hits nothing.
        auto result = std::make_shared<host::HitResult>();
        result->point = point;
        result_ = std::move(result);
        return;
    }
    host::Document* doc = host::Application::instance().documentFor(only);
    // Without a document result_ stays empty, so hit() is false and point() is the default.
    if (!doc) return;
    // A tolerance given in view pixels is converted to points by that document before the test
    // runs.
    const double tol = tolInViewPixels ? doc->viewPixelsToPoints(tolerance) : tolerance;
    result_ = std::make_shared<host::HitResult>(doc->hitTest(point, request, tol, only));
}

bool HitData::hit() const { return result_ && result_->type != NoHitType; }

std::unique_ptr<Art> HitData::art() const {
    // The hit art must still be live. Otherwise no Art is made, even though hit() is true.
    if (!hit() || !host::isLiveArt(result_->art)) return nullptr;
    return std::make_unique<Art>(result_->art);
}

ArtboardPoint HitData::point() const { return result_ ? result_->point : ArtboardPoint(); }

HitType HitData::hitType() const { return result_ ? result_->type : NoHitType; }

std::int16_t HitData::segIndex() const { return result_ ? result_->segIndex : 0; }

double HitData::tValue() const { return result_ ? result_->t : 0.0; }

}  // namespace hdi::core
