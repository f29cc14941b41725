// The in-app review service: a client asks for a review ticket, then launches the rating flow with
// it. Only phones have it; a desktop build never calls it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Task.h"

namespace platform {

// What went wrong in a step; the app writes the name to its log.
enum class ReviewErrorCode {
  NoError,
  ServiceUnavailable,  // the store app is missing or too old
  NetworkError,
  InvalidTicket,  // the ticket was used already or came from another client
  RequestFailed,
  LaunchFailed,
  Unknown,
};

inline std::string_view ToString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::ServiceUnavailable:
      return "ServiceUnavailable";
    case ReviewErrorCode::NetworkError:
      return "NetworkError";
    case ReviewErrorCode::InvalidTicket:
      return "InvalidTicket";
    case ReviewErrorCode::RequestFailed:
      return "RequestFailed";
    case ReviewErrorCode::LaunchFailed:
      return "LaunchFailed";
    case ReviewErrorCode::Unknown:
      break;
  }
  return "Unknown";
}

// The right to show the rating flow once, handed out by RequestReviewFlow.
struct ReviewTicket {
  std::string id;
};

// A step's outcome: NoError with a value, or an error code. The tasks complete with one of these;
// a task that faults or is cancelled instead means the service itself went away.
struct ReviewTicketResult {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewTicket ticket;
};
struct ReviewLaunchResult {
  ReviewErrorCode error = ReviewErrorCode::NoError;
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual engine::Task<ReviewTicketResult> RequestReviewFlow() = 0;
  // Runs the rating flow; NoError says only that it ran, not whether the user rated.
  virtual engine::Task<ReviewLaunchResult> LaunchReviewFlow(const ReviewTicket& ticket) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
};

}  // namespace platform
