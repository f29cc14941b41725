// The review service for tests: pending tasks the test settles.
#include "platform/testing/FakeReview.h"

#include <utility>

namespace platform::doubles {

namespace {

// Holds review requests and launches as pending tasks until the test settles the oldest of either
// kind. Clients keep no state of their own; they count and queue through a reference to the
// service, so all of them share the same two queues. A scripted failure also completes its task,
// with an error code inside the result, so callers must look at the code as well as the task.
template <class T>
bool SettleOldest(std::vector<engine::TaskSource<T>>& pending, T result) {
  if (pending.empty()) return false;
  // Copied out and removed before completing, so code that runs on completion no longer sees it as
  // pending.
  engine::TaskSource<T> source = pending.front();
  pending.erase(pending.begin());
  source.Complete(std::move(result));
  return true;
}

}  // namespace

// Clients hand their calls to the service that made them; the service outlives its clients.
class FakeReview::Client final : public ReviewClient {
 public:
  explicit Client(FakeReview& owner) : owner_(owner) {}

  engine::Task<ReviewTicketResult> RequestReviewFlow() override {
    ++owner_.requests_;
    owner_.pendingRequests_.emplace_back();
    // New tasks join at the back and settle from the front, so two requests are answered in the
    // order they were made.
    return owner_.pendingRequests_.back().task();
  }

  engine::Task<ReviewLaunchResult> LaunchReviewFlow(const ReviewTicket& ticket) override {
    owner_.launchedTickets_.push_back(ticket.id);
    owner_.pendingLaunches_.emplace_back();
    return owner_.pendingLaunches_.back().task();
  }

 private:
  FakeReview& owner_;
};

std::unique_ptr<ReviewClient> FakeReview::CreateClient() {
  ++clientsCreated_;
  return std::make_unique<Client>(*this);
}

bool FakeReview::CompleteRequest(std::string ticketId) {
  return SettleOldest(pendingRequests_,
                      ReviewTicketResult{ReviewErrorCode::NoError, ReviewTicket{std::move(ticketId)}});
}

bool FakeReview::FailRequest(ReviewErrorCode code) {
  return SettleOldest(pendingRequests_, ReviewTicketResult{code, {}});
}

// A default launch result serves as the success case.
bool FakeReview::CompleteLaunch() { return SettleOldest(pendingLaunches_, ReviewLaunchResult{}); }

bool FakeReview::FailLaunch(ReviewErrorCode code) {
  return SettleOldest(pendingLaunches_, ReviewLaunchResult{code});
}

}  // namespace platform::doubles
