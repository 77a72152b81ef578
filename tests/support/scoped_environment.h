#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace tarvos {

// An environment variable set for as long as a test holds this, and given back its
// earlier value (or unset again) after.
class ScopedEnvironment
{
public:
    ScopedEnvironment(std::string name, const std::string& value)
        : m_name(std::move(name))
    {
        if (const char* earlier = std::getenv(m_name.c_str()))
            m_earlier = earlier;
        set(value);
    }
    ~ScopedEnvironment()
    {
        if (m_earlier)
            set(*m_earlier);
        else
            unset();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void set(const std::string& value) const
    {
#ifdef _WIN32
        _putenv_s(m_name.c_str(), value.c_str());
#else
        setenv(m_name.c_str(), value.c_str(), 1);
#endif
    }
    void unset() const
    {
#ifdef _WIN32
        _putenv_s(m_name.c_str(), "");
#else
        unsetenv(m_name.c_str());
#endif
    }

    std::string m_name;
    std::optional<std::string> m_earlier;
};

} // namespace tarvos
