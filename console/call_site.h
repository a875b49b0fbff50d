#pragma once
// Where a failing operation was called from: file and line of the call. Taken
// as a default argument, it names the caller's place. (Our own small type: the
// standard one is missing from some compilers we build the fuzz targets with.)

namespace oac {

class CallSite {
 public:
  static constexpr CallSite current(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) {
    return CallSite(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }

 private:
  constexpr CallSite(const char* file, unsigned line) : file_(file), line_(line) {}
  const char* file_;
  unsigned line_;
};

}  // namespace oac
