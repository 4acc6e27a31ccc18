/*
 * Fills the request held inside a builder, one setter at a time, each returning the builder so
 * that calls chain.
 */
#include <algorithm>

#include "platform/ads/ads.h"
#include "platform/log/log.h"

namespace engine::ads {
namespace {

// Keeps the order of first arrival: "a", "b", "a" becomes "a", "b".
void addOnce(std::vector<std::string>& list, std::string_view item, std::string_view what) {
  if (item.empty()) {
    log::warning("ads: an empty ", what, " was left out of the request");
    return;
  }
  if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

}  // namespace

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string_view deviceId) {
  addOnce(request_.testDevices_, deviceId, "test device id");
  return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string_view keyword) {
  addOnce(request_.keywords_, keyword, "keyword");
  return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender gender) {
  request_.gender_ = gender;
  return *this;
}

// Passing false still counts as a tag, distinct from never calling this.
AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
  request_.childDirected_ = childDirected;
  return *this;
}

}  // namespace engine::ads
