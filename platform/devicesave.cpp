/*
 * Lets a writer that needs a QIODevice fill the descriptor SaveFileAtomically hands out, and turns
 * the outcome into one error code.
 */
#include "platform/devicesave.h"

#include "model/safesave.h"

namespace orna
{

namespace
{

/// The new file's descriptor as a device, keeping the system's reason of a failed write.
class TFileDescriptorDevice final : public QIODevice
{
public:
    explicit TFileDescriptorDevice(int Fd) : m_fd(Fd)
    {
        // Unbuffered, so bytes reach writeData at once and a failure is known by the time Write
        // returns.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    std::error_code Error() const { return m_error; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override
    {
        // The first error sticks: later writes fail without touching the descriptor.
        if (!m_error) {
            m_error = WriteAll(m_fd, std::string_view(Data, static_cast<std::size_t>(Size)));
        }
        return m_error ? -1 : Size;
    }

private:
    int m_fd;
    std::error_code m_error;
};

} // namespace

std::error_code SaveThroughDevice(const std::string& Path,
                                  const std::function<bool(QIODevice&)>& Write)
{
    return SaveFileAtomically(Path, [&Write](int Fd) {
        TFileDescriptorDevice device(Fd);
        const bool written = Write(device);
        // Checked before the writer's own result, because a writer may report success after a
        // failed write.
        if (device.Error()) {
            return device.Error();
        }
        return written ? std::error_code() : std::make_error_code(std::errc::io_error);
    });
}

} // namespace orna
