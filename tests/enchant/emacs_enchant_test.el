;;; emacs_enchant_test.el --- Emacs spells through Enchant, and Enchant through tirvak.
;; Run with the provider installed and an enchant.ordering that puts tirvak
;; first (tests/enchant/enchant_clients_test.sh does both):
;;   emacs --batch -Q -l emacs_enchant_test.el
;; Emacs learns the dictionaries from enchant-lsmod-2 by itself; nothing
;; but the program and the dictionary is set.
(require 'ispell)
(require 'flyspell)

(setq ispell-program-name "enchant-2")
(setq ispell-dictionary "en_US")

(load (expand-file-name "../support/flyspell_helpers.el" (file-name-directory load-file-name)))

(unless (member "en_US" (ispell-valid-dictionary-list))
  (tirvak-test-fail "Emacs does not offer en_US: %S" (ispell-valid-dictionary-list)))

(with-temp-buffer
  (insert "This is a tset of the speling checker: don\u2019t, we'll see "
          "a well-known idea, \u65e5\u672c, and thier recieve.\n")
  (text-mode)
  (flyspell-mode 1)
  (flyspell-buffer)
  (let ((found (tirvak-test-misspelled)))
    (unless (equal found '("tset" "speling" "\u65e5\u672c" "thier" "recieve"))
      (tirvak-test-fail "flyspell marked %S" found)))
  (dolist (word '("tset" "speling" "thier" "recieve"))
    (goto-char (point-min))
    (search-forward word)
    (backward-char 1)
    (flyspell-auto-correct-word))
  (let ((text (buffer-string)))
    (unless (string-prefix-p "This is a test of the spelling checker" text)
      (tirvak-test-fail "the buffer holds %S" text))
    (unless (string-suffix-p "and their receive.\n" text)
      (tirvak-test-fail "the buffer holds %S" text)))
  (princ "PASS: flyspell found and corrected the misspellings through Enchant and tirvak\n"))
(kill-emacs 0)
