#ifndef RAWRECORDS_TEST_INTERRUPTEDREAD_H
#define RAWRECORDS_TEST_INTERRUPTEDREAD_H

#include <gtest/gtest.h>
#include <sys/time.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "PipeFixture.h"
#include "RawRecords/RawRecordTypes.h"

// What a reader gives when a signal interrupts its blocking read(): `read`
// is called on an empty pipe while SIGALRM, caught without SA_RESTART,
// arrives after 50 ms. `err` receives what went to standard error.
inline rawrecords::readDataStatus interruptedRead(const std::function<rawrecords::readDataStatus(int)>& read,
                                                  std::string& err) {
  struct sigaction action, previous;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, &previous);
  PipeFixture pipe;
  itimerval timer{};
  timer.it_value.tv_usec = 50000;
  setitimer(ITIMER_REAL, &timer, nullptr);
  testing::internal::CaptureStderr();
  const rawrecords::readDataStatus status = read(pipe.readFd());
  err = testing::internal::GetCapturedStderr();
  sigaction(SIGALRM, &previous, nullptr);
  return status;
}

#endif
