#pragma once
// The event reports of the Lumaro publisher's edition. The Android edition reports nothing:
// every operation returns at once, and nothing reads or changes `isInitialized`.
//   LumaroSDK::EventReportLevelEndPlay("1-3", 1, 95);

#include <cstdint>
#include <string>

namespace quarle {

class LumaroSDK {
 public:
  static inline bool isInitialized = false;

  static void Init() {}
  static void EventReportGameMatch() {}
  static void EventReportLevelStartPlay(const std::string& /*levelName*/) {}
  static void EventReportLevelEndPlay(const std::string& /*levelName*/, std::int32_t /*status*/,
                                      std::int32_t /*timeS*/) {}
  static void EventReportPayment(const std::string& /*transactionId*/, const std::string& /*paymentType*/,
                                 const std::string& /*currency*/, const std::string& /*amount*/) {}
};

}  // namespace quarle
