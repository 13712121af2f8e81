#include "toolkit/TextBox.h"

#include <algorithm>

#include "toolkit/Display.h"
#include "toolkit/Peers.h"
#include "toolkit/Property.h"

namespace tk {

namespace {

// Positions count characters, and the text is UTF-8.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CharCount(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

// The byte offset of character n (the end for n past it).
std::size_t ByteOffset(const std::string& s, int n) {
    std::size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        if (!IsContinuation(s[i]) && seen++ == n) return i;
    }
    return s.size();
}

// Splits the typed text into its characters.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (char c : s) {
        if (IsContinuation(c) && !out.empty()) {
            out.back() += c;
        } else {
            out.emplace_back(1, c);
        }
    }
    return out;
}

}  // namespace

TextBox::TextBox(Form& form, Frame* container, std::string name, Rect bounds, std::string text)
    : PeeredControl(form, container, std::move(name), bounds), text_(std::move(text)) {
    UseFieldColors();
}

TextBox::~TextBox() = default;

void TextBox::SetText(const std::string& v) {
    if (v == text_) return;
    text_ = v;
    // As with the classic edit control, a new text puts the caret at its start.
    selStart_ = 0;
    selLength_ = 0;
    if (peer_) {
        peer_->SetText(text_);
        peer_->SetSelection(selStart_, selLength_);
    }
    Fire(Change);
}

void TextBox::SetSelStart(int v) {
    // Setting the start leaves an insertion point there.
    const int start = std::clamp(v, 0, CharCount(text_));
    if (start == selStart_ && selLength_ == 0) return;
    selStart_ = start;
    selLength_ = 0;
    if (peer_) peer_->SetSelection(selStart_, selLength_);
}

void TextBox::SetSelLength(int v) {
    const int length = std::clamp(v, 0, CharCount(text_) - selStart_);
    if (length == selLength_) return;
    selLength_ = length;
    if (peer_) peer_->SetSelection(selStart_, selLength_);
}

void TextBox::SetMaxLength(int v) {
    v = std::max(v, 0);
    if (v == maxLength_) return;
    maxLength_ = v;
    if (peer_) peer_->SetMaxLength(maxLength_);
}

void TextBox::SetBorder(BorderStyle b) { StoreAndPush(border_, b, peer_, &TextBoxPeer::SetBorder); }

void TextBox::ClampSelection() {
    const int count = CharCount(text_);
    selStart_ = std::clamp(selStart_, 0, count);
    selLength_ = std::clamp(selLength_, 0, count - selStart_);
}

bool TextBox::UserTypeText(const std::string& typed) {
    return AsUser([this, &typed] {
        for (const std::string& ch : Characters(typed)) {
            if (GetDisplay().Ended()) return;
            if (ch == "\r" || ch == "\n") continue;
            ClampSelection();
            const std::size_t from = ByteOffset(text_, selStart_);
            const std::size_t to = ByteOffset(text_, selStart_ + selLength_);
            std::string next;
            int caret = selStart_;
            if (ch == "\b") {
                // Backspace: the selection, or else the character before the caret.
                std::size_t cut = from;
                if (selLength_ == 0 && selStart_ > 0) {
                    cut = ByteOffset(text_, selStart_ - 1);
                    --caret;
                }
                next = text_.substr(0, cut) + text_.substr(to);
            } else {
                if (maxLength_ > 0 && CharCount(text_) - selLength_ + 1 > maxLength_) continue;  // refused
                next = text_.substr(0, from) + ch + text_.substr(to);
                ++caret;
            }
            // Typing over a selection with the same text changes nothing but
            // the caret, which still moves past what was typed.
            const bool changed = next != text_;
            text_ = std::move(next);
            selStart_ = caret;
            selLength_ = 0;
            if (peer_) {
                if (changed) peer_->SetText(text_);
                peer_->SetSelection(selStart_, selLength_);
            }
            if (changed) Fire(Change);
        }
    });
}

// A one-line text box keeps, as Windows' edit field does, only what comes
// before a line break in pasted text; Enter types nothing into it.
bool TextBox::UserSetText(const std::string& text) {
    return AsUser([this, &text] {
        std::string next = text.substr(0, text.find_first_of("\r\n"));
        if (maxLength_ > 0) next.resize(ByteOffset(next, maxLength_));
        if (next == text_) return;
        text_ = std::move(next);
        selStart_ = CharCount(text_);
        selLength_ = 0;
        if (peer_) {
            peer_->SetText(text_);
            peer_->SetSelection(selStart_, selLength_);
        }
        Fire(Change);
    });
}

bool TextBox::UserSetSelection(int start, int length) {
    return AsUser([this, start, length] {
        const int oldStart = selStart_, oldLength = selLength_;
        selStart_ = start;
        selLength_ = length;
        ClampSelection();
        if (peer_ && (selStart_ != oldStart || selLength_ != oldLength)) peer_->SetSelection(selStart_, selLength_);
    });
}

void TextBox::PushState() {
    peer_->SetText(text_);
    peer_->SetSelection(selStart_, selLength_);
    peer_->SetMaxLength(maxLength_);
    peer_->SetBorder(border_);
}

}  // namespace tk
