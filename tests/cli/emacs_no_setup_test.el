;;; emacs_no_setup_test.el --- Emacs uses tirvak with nothing set but its name.
;; Run: TIRVAK_PROGRAM=build/bin/tirvak TIRVAK_DICTIONARY=british \
;;      emacs --batch -Q -l emacs_no_setup_test.el
;; Only ispell-program-name is set, and ispell-dictionary when
;; TIRVAK_DICTIONARY names one of Emacs's own (american, british). Emacs then
;; speaks to tirvak in ISO-8859-1, as its dictionary list says. ispell-buffer
;; must be asked about exactly the misspellings of a plain, a LaTeX and an
;; HTML buffer with accented words, each with the right first suggestion.
(require 'ispell)
(require 'flyspell)
(require 'cl-lib)

(setq ispell-program-name (getenv "TIRVAK_PROGRAM"))
(let ((dictionary (getenv "TIRVAK_DICTIONARY")))
  (when (and dictionary (not (string= dictionary "")))
    (setq ispell-dictionary dictionary)))

;; The shared helpers set nothing of ispell's.
(load (expand-file-name "../support/flyspell_helpers.el" (file-name-directory load-file-name)))

(defun tirvak-test-asked (text mode)
  "What ispell-buffer asks about in TEXT under MODE: (word . first suggestion)."
  (let (asked)
    (with-temp-buffer
      (insert text)
      (funcall mode)
      ;; Instead of asking the user, note the question and go on.
      (cl-letf (((symbol-function 'ispell-command-loop)
                 (lambda (miss _guess word _start _end)
                   (push (cons (substring-no-properties word)
                               (and (car miss) (substring-no-properties (car miss))))
                         asked)
                   0)))
        (ispell-buffer)))
    (nreverse asked)))

(defun tirvak-test-expect (name text mode expected)
  "EXPECTED: (word . first suggestion) in order; a nil suggestion is not compared."
  (let ((asked (tirvak-test-asked text mode)))
    (unless (and (= (length asked) (length expected))
                 (cl-every (lambda (a e)
                             (and (equal (car a) (car e)) (or (null (cdr e)) (equal (cdr a) (cdr e)))))
                           asked expected))
      (tirvak-test-fail "%s: ispell-buffer asked about %S, not %S" name asked expected))))

;; The British lexicon holds the accented words; the American one holds
;; none, so there they are misspellings, whole, never cut at the accent.
(let ((british (equal ispell-dictionary "british")))
  (tirvak-test-expect
   "plain text"
   "The na\u00efve fianc\u00e9 sent a r\u00e9sum\u00e9 with a tset of his speling.\n"
   #'text-mode
   (append (unless british '(("na\u00efve") ("fianc\u00e9") ("r\u00e9sum\u00e9")))
           '(("tset" . "test") ("speling" . "spelling"))))
  (tirvak-test-expect
   "LaTeX"
   (concat "\\documentclass{article}\n\\usepackage{amsmath}\n\\begin{document}\n"
           "A \\textbf{tset} and \\emph{speling}, see \\ref{sec:intro} and $x_{abc} = y$.\n"
           "\\end{document}\n")
   #'latex-mode
   '(("tset" . "test") ("speling" . "spelling")))
  ;; HTML: Emacs passes over the tags and entities itself and sends the
  ;; prose between them.
  (tirvak-test-expect
   "HTML"
   (concat "<html><head><title>A titel</title></head>\n"
           "<body><p class=\"introo\">A <b>tset</b> of &eacute;t&eacute; "
           "<img alt=\"a speling\" src=\"pict.png\"></p></body></html>\n")
   #'html-mode
   '(("titel" . "title") ("tset" . "test")))
  ;; flyspell over a whole buffer asks for the list of misspellings (-l)
  ;; and marks each. Emacs's own word pattern for these dictionaries is
  ;; [A-Za-z], so it can mark only words without accents: the accented
  ;; words here (right in British English, unknown to the American lexicon)
  ;; are never marked, whatever the checker says of them.
  (with-temp-buffer
    (dotimes (_ 20)
      (insert "The fianc\u00e9 sent a r\u00e9sum\u00e9 with a tset of his speling.\n"))
    (text-mode)
    (flyspell-mode 1)
    (flyspell-buffer)
    (let (marked)
      (dolist (o (overlays-in (point-min) (point-max)))
        (when (flyspell-overlay-p o)
          (cl-pushnew (buffer-substring-no-properties (overlay-start o) (overlay-end o)) marked
                      :test #'equal)))
      (unless (equal (sort marked #'string<) '("speling" "tset"))
        (tirvak-test-fail "flyspell marked %S" marked))))
  (princ (format "PASS: Emacs with dictionary %S asked about exactly the misspellings\n"
                 ispell-dictionary)))
(kill-emacs 0)
