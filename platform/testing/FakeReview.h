// A review service for tests: every request and launch stays pending until the test completes or
// fails it, and the test can read how many clients, requests and launches there were.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Review.h"

namespace platform::doubles {

class FakeReview final : public ReviewService {
 public:
  std::unique_ptr<ReviewClient> CreateClient() override;

  // Settle the oldest pending request or launch. Return false when none is pending.
  bool CompleteRequest(std::string ticketId = "ticket");
  bool FailRequest(ReviewErrorCode code);
  bool CompleteLaunch();
  bool FailLaunch(ReviewErrorCode code);

  int clientsCreated() const { return clientsCreated_; }
  int requests() const { return requests_; }
  // The ticket of every launch, in order.
  const std::vector<std::string>& launchedTickets() const { return launchedTickets_; }
  bool HasPendingRequest() const { return !pendingRequests_.empty(); }
  bool HasPendingLaunch() const { return !pendingLaunches_.empty(); }

 private:
  class Client;
  friend class Client;

  int clientsCreated_ = 0;
  int requests_ = 0;
  std::vector<std::string> launchedTickets_;
  std::vector<engine::TaskSource<ReviewTicketResult>> pendingRequests_;
  std::vector<engine::TaskSource<ReviewLaunchResult>> pendingLaunches_;
};

}  // namespace platform::doubles
