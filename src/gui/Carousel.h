#pragma once

#include <array>

// The sliding strip of two picture frames that the login and the menu show in
// their left column. Two frames of a pair sit side by side inside a clipping
// frame; after a pause the pair slides left a fixed step per tick, and when the
// frame in front has left the view completely it is put behind the other one.
// With more than two photos, every swap loads the next photo into the frame
// that has just gone behind, so that the photos follow each other as
// 2, 1, 3, 4, ..., n, 1, 2, ... (photo 2 is in front at the start, photo 1
// waits behind it).
//
// The strip knows nothing of widgets: frames are numbered 0 (the first of the
// pair, in front at the start) and 1, positions and widths are in twips of the
// form as it is laid out now, and the caller moves its widgets after each tick.
class Carousel
{
public:
    // The pause lasts while the counter is at most this value: 501 ticks.
    static constexpr int kMaxPause = 500;
    // Twips the pair moves left per tick.
    static constexpr double kStep = 15.0;
    // Timer interval, in milliseconds, of the strip's clock. The strip is
    // designed for "as fast as the system timer delivers", which on the desktop
    // it was made for is 15 ms; the speed is counted in ticks, not in time.
    static constexpr int kIntervalMs = 15;

    struct Frame
    {
        double left = 0;
        double width = 0;
    };

    // What a tick did.
    struct Step
    {
        bool moved = false; // the pair moved kStep to the left
        bool change = false; // the front frame went behind the other one
        // After a swap with more than two photos: the 1-based photo to load
        // into frame `photoFrame` (the frame now behind). 0: load nothing.
        int photo = 0;
        int photoFrame = -1;
    };

    // A new strip: frame 0 in front, frame 1 behind, the pause starting,
    // photo 3 next.
    Carousel(Frame first, Frame second, int photoCount);

    Step Tick();
    // How many ticks the strip's clock may let pass in one wait: the rest of
    // the pause and the tick that ends it (1 while the pair slides). A timer
    // that waits that long once, counts all but the last of those ticks with
    // countPause() and then calls Tick() costs one wake-up per pause instead
    // of one per tick.
    int ticksUntilMove() const { return m_pause <= kMaxPause ? kMaxPause + 2 - m_pause : 1; }
    // `ticks` ticks of the pause at once, never past its end: nothing moves.
    void countPause(int ticks);
    // Swaps the frames: the front one goes right behind the other; with more
    // than two photos the next one is to be loaded into it; the pause restarts.
    Step CambiarPanel();
    // Restarts the pause (the pointer rests on the photo).
    void restartPause() { m_pause = 0; }
    // The form was rescaled: positions and widths scale by `factor`.
    void Escalar(double factor);
    // The width of a frame changed (the form laid it out anew).
    void setFixedWidthTwips(int frame, double width) { m_frames.at(frame).width = width; }

    const Frame& frame(int index) const { return m_frames.at(index); }
    int MarcoDelante() const { return m_front; }
    int MarcoDetras() const { return 1 - m_front; }
    int PausaCarrusel() const { return m_pause; }
    int SiguienteFoto() const { return m_nextPhoto; }
    int photoCount() const { return m_photoCount; }

    // The photos given to the two frames before the first tick: with more than
    // one photo, frame 1 shows photo 1 and frame 0 (in front) photo 2; 0 means
    // the frame keeps its design picture.
    static constexpr int firstPhoto(int frame, int photoCount)
    {
        return photoCount > 1 ? (frame == 0 ? 2 : 1) : 0;
    }

private:
    std::array<Frame, 2> m_frames;
    int m_front = 0;
    int m_pause = 0;
    int m_nextPhoto = 3;
    int m_photoCount = 0;
};
