// The platform of line mode: the real clock and standard error, and no screen to show. Its cells
// exist so that the console library has somewhere to write, but nothing presents them.
#pragma once

#include "platform/platform.h"

namespace snug::platform {

class PlainPlatform : public Platform {
 public:
  ScreenCells& cells() override { return cells_; }
  uint16_t crt_port() const override { return crt_port_colour; }
  void present(int, int) override {}
  int read_key() override;  // line mode reads lines, never keys
  void wait_ms(unsigned) override {}
  void beep() override {}
  LocalTime now() override;
  uint32_t ticks() override;
  void notice(const std::string& utf8_text) override;

 private:
  ScreenCells cells_{};
};

}  // namespace snug::platform
