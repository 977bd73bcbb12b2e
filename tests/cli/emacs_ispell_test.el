;;; emacs_ispell_test.el --- Emacs uses tirvak as its ispell program.
;; Run: TIRVAK_PROGRAM=build/bin/tirvak emacs --batch -Q -l emacs_ispell_test.el
;; flyspell marks the misspellings of a small buffer through the pipe
;; protocol, and each is corrected with its first suggestion.
(require 'ispell)
(require 'flyspell)

(setq ispell-program-name (getenv "TIRVAK_PROGRAM"))
(setq ispell-local-dictionary-alist
      '(("tirvak-en" "[[:alpha:]]" "[^[:alpha:]]" "[']" nil ("-d" "en_US") nil utf-8)))
(setq ispell-dictionary "tirvak-en")
(setq ispell-local-dictionary "tirvak-en")

(load (expand-file-name "../support/flyspell_helpers.el" (file-name-directory load-file-name)))

(with-temp-buffer
  (insert "This is a tset of the speling checker \u65e5\u672c.\n")
  (text-mode)
  (flyspell-mode 1)
  (flyspell-buffer)
  (let ((found (tirvak-test-misspelled)))
    (unless (equal found '("tset" "speling"))
      (tirvak-test-fail "flyspell marked %S" found)))
  (dolist (word '("tset" "speling"))
    (goto-char (point-min))
    (search-forward word)
    (backward-char 1)
    (flyspell-auto-correct-word))
  (let ((text (buffer-string)))
    (unless (equal text "This is a test of the spelling checker \u65e5\u672c.\n")
      (tirvak-test-fail "the buffer holds %S" text)))
  (princ "PASS: flyspell found and corrected the misspellings through tirvak\n"))
(kill-emacs 0)
