#pragma once
// Installs a companion interface for the life of a scope through the static setter the
// system offers the companion, and puts back whatever was installed before.

namespace companion {

template <typename Interface>
class ScopedInstall {
 public:
  using Getter = Interface* (*)();
  using Setter = void (*)(Interface*);

  ScopedInstall(Interface* installed, Getter get, Setter set) : m_set(set), m_previous(get()) {
    m_set(installed);
  }
  ~ScopedInstall() { m_set(m_previous); }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;

 private:
  Setter m_set;
  Interface* m_previous;
};

}  // namespace companion
